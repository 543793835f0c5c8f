#pragma once
// The sound out of the platform: the desktop's SDL2 audio device or the browser's Web Audio, each
// rendering the engine's mixer as it asks for samples; headless there is none and the game is silent.
#include <memory>
#include <string>

namespace engine {

class AudioModule;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Frames each request of the device renders: the delay from a sound's start to its being heard
    /// is about this long (at 48 kHz, 512 frames are 10.7 ms).
    virtual int BufferFrames() const = 0;
    /// Which output this is, for messages ("SDL pulseaudio", "Web Audio").
    virtual std::string Name() const = 0;
};

/// The most frames a device request may render.
inline constexpr int kAudioBufferFrames = 512;

/// Opens the platform's output for `audio` (which then listens, until the device closes); nullptr
/// with the reason in `note` where there is none, and the game plays on silent.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioModule& audio, std::string& note);

} // namespace engine
