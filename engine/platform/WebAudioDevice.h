#pragma once
// The browser's audio (Emscripten only): a Web Audio context at 48 kHz whose output node asks the
// game for samples, and the mixer renders them on the page's thread in blocks of at most
// kAudioBufferFrames: an AudioWorklet kept a few blocks ahead by messages, or a script processor where
// the browser has no worklet. Browsers start sound only after a gesture, so the first touch, click or
// key resumes it; a hidden page suspends it. Vibrations go to the Vibration API where there is one.
#include <array>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/platform/AudioDevice.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
public:
    /// Makes the context and its output node; PlatformError when the browser has no Web Audio.
    explicit WebAudioDevice(AudioModule& audio);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    int BufferFrames() const override { return kAudioBufferFrames; }
    std::string Name() const override { return "Web Audio"; }

    /// The next `frames` (at most kAudioBufferFrames) interleaved stereo samples, for the page's node.
    const float* Render(int frames);
    /// Frames rendered since the device opened.
    long long FramesRendered() const { return _rendered; }
    /// The device open now, or nullptr.
    static WebAudioDevice* Current() { return _current; }

private:
    AudioModule& _audio;
    std::array<float, kAudioBufferFrames * audio::channels> _block{};
    long long _rendered = 0;
    static WebAudioDevice* _current;
};

} // namespace engine
