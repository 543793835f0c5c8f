#pragma once
// The desktop's audio: SDL2's device in 48 kHz float stereo, its callback (on SDL's audio thread)
// rendering the mixer straight into the device's buffer of at most kAudioBufferFrames frames.
#include <SDL2/SDL_audio.h>

#include "engine/platform/AudioDevice.h"

namespace engine {

class Mixer;

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens and starts the default output; PlatformError with SDL's reason when it cannot.
    explicit SdlAudioDevice(AudioModule& audio);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int BufferFrames() const override { return _frames; }
    std::string Name() const override { return _name; }

private:
    static void Callback(void* mixer, Uint8* stream, int bytes);

    AudioModule& _audio;
    SDL_AudioDeviceID _device = 0;
    int _frames = 0;
    std::string _name;
};

} // namespace engine
