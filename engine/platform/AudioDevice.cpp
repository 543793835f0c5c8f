/*
 * Chooses the audio backend at compile time and turns a PlatformError from its constructor into a
 * null device and a note.
 */
#include "engine/platform/AudioDevice.h"

#include "engine/platform/Platform.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebAudioDevice.h"
#else
#include "engine/platform/SdlAudioDevice.h"
#endif

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioModule& audio, std::string& note) {
    // Cleared first, so a reason from an earlier call does not outlast a successful open.
    note.clear();
    try {
#ifdef __EMSCRIPTEN__
        return std::make_unique<WebAudioDevice>(audio);
#else
        return std::make_unique<SdlAudioDevice>(audio);
#endif
    } catch (const PlatformError& e) {
        note = std::string("no audio device (") + e.what() + "): the game plays silent";
        return nullptr;
    }
}

} // namespace engine
