/*
 * Checks mixing, capture, bank loading and vibration with the tests themselves standing in for the
 * sound output. They start plays, then pull blocks by hand from a Mixer, directly or through
 * WavCapture, so sound moves on by the frames asked for and not by a clock. The AudioModule tests
 * likewise call Render or Advance as a frame loop would. The order of calls carries much of the
 * meaning: what is asked before a listener, a vibrator or a finished bank exists is expected to
 * have a different outcome from the same call later.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/WavCapture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TempFile.h"

namespace engine {
namespace {

// A repeating ramp from 0.005 to 0.485 that never touches zero, so a zero in the output can't come
// from the tone itself. Sample 800, for one, is 0.5 * 25 / 100 = 0.125.
SoundBuffer Tone() {
    SoundBuffer b;
    for (int i = 0; i < 4000; ++i) b.samples.push_back(0.5f * static_cast<float>(i % 97 + 1) / 100.0f);
    return b;
}

TEST(WavCaptureTest, WritesTheKeptFramesAsA48kHzStereoWav) {
    const SoundBuffer tone = Tone();
    WavCapture capture;
    Mixer mixer;
    SoundPlay p;
    p.buffer = &tone;
    mixer.Play(p);
    capture.Pull(mixer, 1.0 / 60.0, false); // before the start: advances, keeps nothing
    for (int i = 0; i < 3; ++i) capture.Pull(mixer, 1.0 / 60.0, true);
    // A sixtieth of a second at 48 kHz is 800 frames, each with a left and a right sample.
    ASSERT_EQ(capture.Samples().size(), 3u * 800u * 2u);
    EXPECT_NE(capture.Samples()[0], 0); // 800 frames into the tone
    const auto file = testing_support::Temp("capture.wav");
    ASSERT_TRUE(capture.Write(file));
    const std::string bytes = testing_support::Read(file);
    // A 44-byte header, then 4 bytes a frame (two 16-bit samples): 44 + 9600 = 9644.
    ASSERT_EQ(bytes.size(), 44u + 3u * 800u * 4u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    std::uint32_t rate = 0;
    std::memcpy(&rate, bytes.data() + 24, 4);
    EXPECT_EQ(rate, 48000u);
    EXPECT_EQ(bytes[22], 2);  // channels
    EXPECT_EQ(bytes[34], 16); // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    std::filesystem::remove(file);
}

TEST(MixerAllocationTest, RenderingSixteenVoicesAndTheirCommandsAllocatesNothing) {
    const SoundBuffer tone = Tone();
    Mixer mixer;
    // Allocated before the count starts, so the block's own storage isn't counted.
    std::vector<float> out(2 * 512);
    testing_support::StartCountingAllocations();
    for (int block = 0; block < 50; ++block) {
        // The remainders mix the cases: block 15 is looping music at pitch 1 that ducks, block 16
        // a single sound at pitch 1.3 that doesn't.
        SoundPlay p;
        p.buffer = &tone;
        p.pitch = block % 2 ? 1.0f : 1.3f;
        p.bus = block % 5 ? Bus::Sound : Bus::Music;
        p.loop = block % 5 == 0;
        p.ducks = block % 3 == 0;
        mixer.Play(p);
        if (block % 7 == 0) mixer.StopBus(Bus::Music);
        if (block % 11 == 0) mixer.SetBusGain(Bus::Sound, 0.5f);
        mixer.Render(out.data(), 512);
    }
    const auto count = testing_support::StopCountingAllocations();
    EXPECT_EQ(count.allocations, 0);
    EXPECT_GT(mixer.ActiveVoices(), 0);
}

TEST(AudioModuleTest, WithoutAnOutputNothingIsQueuedAndAListenerGetsWhatWasAsked) {
    AudioModule module;
    module.Load(CHIMERA_ASSETS_DIR "/Resources", {"toss"}, {}, AudioModule::LoadMode::Now);
    ASSERT_NE(module.Bank(), nullptr);
    for (int i = 0; i < 1000; ++i) module.Play("toss"); // far more than the queue holds: dropped unqueued
    module.SetBusOn(Bus::Sound, false);
    module.SetListening(true);
    module.Play("toss");
    std::vector<float> out(2 * 512);
    module.GetMixer().Render(out.data(), 512);
    // Just the play made while listening arrives; the thousand before it were not kept for later.
    // Its voice runs although its bus is off.
    EXPECT_EQ(module.GetMixer().ActiveVoices(), 1);
    module.GetMixer().Render(out.data(), 512);
    // Two blocks are 1024 frames, past the ramp's 960 at 48 kHz, so this third one overwrites the
    // buffer with a block that is silent throughout.
    module.GetMixer().Render(out.data(), 512);
    for (float s : out) ASSERT_EQ(s, 0.0f); // the sound bus is off, past its 20 ms ramp
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(AudioModuleTest, TheBankLoadsAfterTheFirstFrameOneSoundAFrameOrOnAWorkerThread) {
    const std::vector<std::string> sounds = {"toss", "land", "cut"};
    AudioModule later;
    later.Load(CHIMERA_ASSETS_DIR "/Resources", sounds, {"Menu"}, AudioModule::LoadMode::AfterFirstFrame);
    later.Render(); // the first frame goes out untouched
    // Three sounds and one song take four frames. The bank stays null until the last is done, so a
    // half-filled one is never seen here.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(later.Bank(), nullptr) << "frame " << frame;
        later.Render();
    }
    ASSERT_NE(later.Bank(), nullptr);
    EXPECT_NE(later.Bank()->Song("Menu"), nullptr);
    EXPECT_TRUE(later.Bank()->problems.empty());

    AudioModule worker;
    worker.Load(CHIMERA_ASSETS_DIR "/Resources", sounds, {"Menu"}, AudioModule::LoadMode::Thread);
    // Advance is called until the finished bank shows up; the 5 ms sleeps bound the wait to about
    // 10 s if it never does.
    for (int i = 0; i < 2000 && !worker.Bank(); ++i) {
        worker.Advance(0.0f, 0.0f);
        if (!worker.Bank()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(worker.Bank(), nullptr);
    // The same tables make the same samples on any thread.
    EXPECT_EQ(worker.Bank()->Sound("cut")->samples, later.Bank()->Sound("cut")->samples);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(AudioModuleTest, VibrationsGoToThePlatformsVibratorWhileThePlayerLetsThem) {
    AudioModule audio;
    audio.Vibrate(40); // no vibrator (the desktop): nothing, and nothing fails
    std::vector<int> pulses;
    audio.SetVibrator([&](int ms) { pulses.push_back(ms); });
    audio.Vibrate(40);
    audio.SetVibrationOn(false);
    audio.Vibrate(80);
    audio.SetVibrationOn(true);
    audio.Vibrate(30);
    // The first 40 and the 80 are dropped, not held back until a vibrator is set or vibration is
    // on again.
    EXPECT_EQ(pulses, (std::vector<int>{40, 30}));
}

} // namespace
} // namespace engine
