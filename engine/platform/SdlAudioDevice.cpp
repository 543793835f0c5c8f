#include "engine/platform/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioModule.h"
#include "engine/platform/Platform.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(AudioModule& audio) : _audio(audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw PlatformError(std::string("cannot start SDL audio: ") + SDL_GetError(), false);
    SDL_AudioSpec want{};
    want.freq = audio::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = audio::channels;
    want.samples = kAudioBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &audio.GetMixer();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always renders
    // its own format, in buffers no longer than asked.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw PlatformError("cannot open an audio device: " + why, false);
    }
    _frames = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    _name = std::string("SDL ") + (driver ? driver : "audio");
    _audio.SetListening(true);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(_device); // waits for a callback under way
    _audio.SetListening(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* mixer, Uint8* stream, int bytes) {
    // SDL's audio thread: the mixer renders without a lock or an allocation.
    const int frames = bytes / static_cast<int>(sizeof(float) * audio::channels);
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace engine
