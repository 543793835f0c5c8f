/*
 * Plays buffers of constant or ramp samples through the mixer, so that an expected output sample
 * can be worked out by hand. The tests describe a voice as a SoundPlay, hand it to Play, then pull
 * interleaved stereo frames with Render, which is also what moves voices, ducking and fades
 * forward in time. Checks therefore read samples or voice state after enough frames have gone by.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

namespace engine {
namespace {

SoundBuffer Constant(float value, std::size_t frames = 48000) {
    SoundBuffer b;
    b.samples.assign(frames, value);
    return b;
}

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

// Keeps just the address of the buffer, so the buffer must outlive the voice; a temporary passed
// here would leave it dangling.
SoundPlay Of(const SoundBuffer& b, float gain = 1.0f, int priority = 0) {
    SoundPlay p;
    p.buffer = &b;
    p.gain = gain;
    p.priority = priority;
    return p;
}

TEST(MixerTest, TwoVoicesSumPannedByEqualPower) {
    const SoundBuffer a = Constant(0.2f), b = Constant(0.3f);
    Mixer m;
    m.Play(Of(a));
    SoundPlay right = Of(b);
    right.pan = 1.0f;
    m.Play(right);
    const auto out = Render(m, 64);
    const float middle = std::cos(0.25f * 3.14159265f);
    // Samples 10 and 11 are the left and right of frame 5. The centred voice gives each side 0.2 *
    // 0.707 = 0.141, and the one panned hard right adds its whole 0.3 to the right alone.
    EXPECT_NEAR(out[10], 0.2f * middle, 1e-5f);
    EXPECT_NEAR(out[11], 0.2f * middle + 0.3f, 1e-5f);
    EXPECT_EQ(m.ActiveVoices(), 2);
}

TEST(MixerTest, TheLimiterKeepsEverySampleWithinFullScale) {
    const SoundBuffer loud = Constant(1.0f), negative = Constant(-1.0f);
    Mixer m;
    // Voices 0, 4, 8 and 12 are negative, so the sixteen requested net eight positive ones: 8 * 2
    // * 0.707, about 11.3 a side before limiting.
    for (int i = 0; i < 16; ++i) m.Play(Of(i % 4 ? loud : negative, 2.0f));
    for (float s : Render(m, 512)) {
        EXPECT_LT(std::fabs(s), 1.0f);
        EXPECT_GT(std::fabs(s), 0.9f);
    }
    // Untouched below the knee, bent smoothly and monotonically above it.
    EXPECT_FLOAT_EQ(Mixer::Limit(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mixer::Limit(-0.7f), -0.7f);
    float last = 0.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.01f) {
        const float y = Mixer::Limit(x);
        EXPECT_GE(y, last);
        EXPECT_LT(y, 1.0f);
        last = y;
    }
}

TEST(MixerTest, AFullMixerStealsTheQuietestOfTheLowestPriority) {
    struct Held {
        int priority;
        float gain;
    };
    struct Case {
        const char* name;
        std::vector<Held> held;
        Held incoming;
        int victim; // -1: the new voice is dropped
    };
    // In the first row voice 2 is the quietest at 0.1, yet voice 1 goes, because priority is
    // compared before gain. In the third the newcomer is quieter than the voice it replaces: its
    // own gain does not count.
    const std::vector<Case> cases = {
        {"lowest priority goes", {{1, 0.2f}, {0, 0.9f}, {2, 0.1f}}, {0, 0.5f}, 1},
        {"quietest of equals goes", {{0, 0.9f}, {0, 0.3f}, {0, 0.6f}}, {0, 0.5f}, 1},
        {"an equal priority may take it", {{1, 0.9f}, {1, 0.8f}, {1, 0.85f}}, {1, 0.1f}, 1},
        {"a lesser one is dropped", {{1, 0.9f}, {2, 0.3f}, {1, 0.6f}}, {0, 1.0f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SoundBuffer> buffers;
        // The incoming voice's buffer is made here too: a push_back after Of has taken an address
        // could move the buffers and invalidate it.
        for (std::size_t i = 0; i <= c.held.size(); ++i) buffers.push_back(Constant(0.01f));
        Mixer m(static_cast<int>(c.held.size()));
        for (std::size_t i = 0; i < c.held.size(); ++i) m.Play(Of(buffers[i], c.held[i].gain, c.held[i].priority));
        Render(m, 16);
        m.Play(Of(buffers.back(), c.incoming.gain, c.incoming.priority));
        Render(m, 16);
        EXPECT_EQ(m.IsPlaying(buffers.back()), c.victim >= 0);
        for (std::size_t i = 0; i < c.held.size(); ++i)
            EXPECT_EQ(m.IsPlaying(buffers[i]), static_cast<int>(i) != c.victim) << "voice " << i;
    }
}

TEST(MixerTest, MusicDucksUnderALoudEffectAndComesBack) {
    const SoundBuffer music = Constant(0.2f, 4800), boom = Constant(0.1f, 9600), tick = Constant(0.1f, 9600);
    Mixer m;
    SoundPlay song = Of(music);
    song.bus = Bus::Music;
    song.loop = true;
    m.Play(song);
    Render(m, 4800);
    EXPECT_NEAR(m.MusicGainNow(), 1.0f, 1e-3f);
    m.Play(Of(tick)); // an effect that does not duck
    Render(m, 4800);
    EXPECT_NEAR(m.MusicGainNow(), 1.0f, 1e-3f);
    SoundPlay loud = Of(boom);
    loud.ducks = true;
    m.Play(loud);
    const auto ducked = Render(m, 9600); // 0.2 s: well past the 30 ms fall
    EXPECT_NEAR(m.MusicGainNow(), Mixer::duckGain, 0.01f);
    // The tick had 4800 frames left when this render began, so at frame 9500 just the ducked music
    // and the boom still sound.
    EXPECT_NEAR(ducked[2 * 9500], (0.2f * Mixer::duckGain + 0.1f) * std::cos(0.25f * 3.14159265f), 0.01f);
    for (int i = 0; i < 20; ++i) Render(m, 4800); // the effect ends; two seconds later the music is back
    EXPECT_FALSE(m.IsPlaying(boom));
    EXPECT_NEAR(m.MusicGainNow(), 1.0f, 0.01f);
    EXPECT_TRUE(m.IsPlaying(music));
}

TEST(MixerTest, ALoopPlaysOnWithoutAGapAndABusStopFadesOut) {
    SoundBuffer ramp;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(0.001f * static_cast<float>(i + 1));
    ramp.loopStart = 20;
    Mixer m;
    SoundPlay p = Of(ramp);
    p.pan = -1.0f;
    p.loop = true;
    p.bus = Bus::Music;
    m.Play(p);
    const auto out = Render(m, 300);
    for (int i = 0; i < 300; ++i) {
        // Frames 0 to 99 play the whole ramp, then the 80 samples from loopStart repeat: frame 100
        // reads sample 20, frame 179 sample 99, frame 180 sample 20 again.
        const int index = i < 100 ? i : 20 + (i - 100) % 80;
        ASSERT_NEAR(out[2 * i], ramp.samples[index], 1e-6f) << "frame " << i;
    }
    m.StopBus(Bus::Music);
    Render(m, 480);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(MixerTest, APitchedVoiceReadsBetweenSamples) {
    SoundBuffer ramp;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(0.005f * static_cast<float>(i));
    Mixer m;
    SoundPlay p = Of(ramp);
    p.pan = -1.0f;
    p.pitch = 1.5f;
    m.Play(p);
    const auto out = Render(m, 80);
    // At pitch 1.5 frame 3 reads position 4.5, halfway between 0.020 and 0.025. Frame 66 lands
    // exactly on the last sample, 99, and frame 67 would need 100.5.
    EXPECT_NEAR(out[2 * 3], 0.0225f, 1e-6f);
    EXPECT_NEAR(out[2 * 66], 0.495f, 1e-6f);
    EXPECT_EQ(out[2 * 67], 0.0f); // past the end: the voice is done
    EXPECT_EQ(m.ActiveVoices(), 0);
}

} // namespace
} // namespace engine
