// The desktop's audio device, through SDL's own "disk" driver (which writes what the device plays to
// a file as fast as it is asked) and a driver that does not exist (no device: silent, said once).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioModule.h"
#include "engine/platform/AudioDevice.h"
#include "tests/support/TempFile.h"

namespace engine {
namespace {

struct DriverScope {
    explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioDeviceTest, TheCallbackPlaysTheMixInBuffersOfAtMost512Frames) {
    const std::filesystem::path out = testing_support::Temp("device.raw");
    DriverScope driver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    AudioModule audio;
    audio.Load(CHIMERA_ASSETS_DIR "/Resources", {"land"}, {}, AudioModule::LoadMode::Now);
    std::string note;
    auto device = OpenAudioDevice(audio, note);
    if (!device) GTEST_SKIP() << "SDL has no disk audio driver here: " << note;
    EXPECT_TRUE(audio.Listening());
    EXPECT_LE(device->BufferFrames(), kAudioBufferFrames);
    EXPECT_EQ(device->Name(), "SDL disk");
    audio.Play("land");
    // The sound is 0.15 s: wait (within reason) until the device has played past it.
    const auto wanted = static_cast<std::uintmax_t>(0.3 * 48000 * 2 * sizeof(float));
    for (int i = 0; i < 1000 && (!std::filesystem::exists(out) || std::filesystem::file_size(out) < wanted); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device.reset();
    EXPECT_FALSE(audio.Listening());
    const std::string bytes = testing_support::Read(out);
    ASSERT_GE(bytes.size(), wanted);
    float peak = 0.0f;
    for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        float s;
        std::memcpy(&s, bytes.data() + i, sizeof s);
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(out);
}

TEST(SdlAudioDeviceTest, WithNoDeviceTheGamePlaysSilentAndSaysWhy) {
    DriverScope driver("no-such-driver");
    AudioModule audio;
    std::string note;
    EXPECT_EQ(OpenAudioDevice(audio, note), nullptr);
    EXPECT_FALSE(audio.Listening());
    EXPECT_EQ(note.rfind("no audio device (", 0), 0u) << note;
    EXPECT_NE(note.find("): the game plays silent"), std::string::npos) << note;
}

} // namespace
} // namespace engine
