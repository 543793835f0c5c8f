/*
 * Plays the mixer through Web Audio by letting the page pull: the output node asks for frames,
 * chimera_audio_render finds the open device through a static pointer, and Render fills one reused
 * block that the page reads from the WebAssembly heap. The worklet path queues copies ahead of
 * playback, while the script processor fills its output buffers directly. The constructor
 * publishes the device only once the context exists and the destructor withdraws it, so an ask
 * outside that span gets silence.
 */
#include "engine/platform/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/platform/Platform.h"

namespace {

// clang-format off
// The page's side. The worklet keeps kLead frames asked for or queued, a block a message; the page
// answers each ask with a copy of the mixer's block. Returns 0 where there is no Web Audio.
EM_JS(int, chimera_audio_open, (int rate, int block), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try { ctx = new Context({sampleRate: rate, latencyHint: "interactive"}); }
    catch (e) { try { ctx = new Context(); } catch (e2) { return 0; } }
    var audio = Module.chimeraAudio = {context: ctx, output: "starting"};
    function pull(frames) {
        // The export returns a byte address while HEAPF32 is indexed in floats: address 4096 is
        // index 1024, and 256 stereo frames then span 1024 up to 1536. The result is a view of the
        // heap, good only until the next render overwrites the block.
        var at = Module._chimera_audio_render(frames) >> 2;
        return HEAPF32.subarray(at, at + 2 * frames);
    }
    function scriptProcessor() {
        // The node's buffer is one block long, so a pull asks for no more than Render can hold.
        var node = ctx.createScriptProcessor(block, 0, 2);
        node.onaudioprocess = function (e) {
            var out = e.outputBuffer, left = out.getChannelData(0), right = out.getChannelData(1);
            var s = pull(out.length);
            for (var i = 0; i < out.length; ++i) { left[i] = s[2 * i]; right[i] = s[2 * i + 1]; }
        };
        node.connect(ctx.destination);
        audio.output = "script processor";
    }
    var worklet = "class ChimeraOut extends AudioWorkletProcessor {" +
        "constructor() { super(); this.queue = []; this.at = 0; this.queued = 0; this.asked = 0;" +
        "  this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data.length / 2; this.asked -= e.data.length / 2; }; }" +
        "process(inputs, outputs) {" +
        "  const left = outputs[0][0], right = outputs[0][1] || left;" +
        "  while (this.queued + this.asked < " + (4 * block) + ") { this.port.postMessage(" + block + "); this.asked += " + block + "; }" +
        "  for (let i = 0; i < left.length; ++i) {" +
        "    if (!this.queue.length) { left[i] = right[i] = 0; continue; }" +
        "    const b = this.queue[0]; left[i] = b[this.at]; right[i] = b[this.at + 1]; this.at += 2; --this.queued;" +
        "    if (this.at >= b.length) { this.queue.shift(); this.at = 0; } }" +
        "  return true; } }" +
        "registerProcessor('chimera-out', ChimeraOut);";
    if (ctx.audioWorklet && window.Blob && window.URL && window.AudioWorkletNode) {
        var url = URL.createObjectURL(new Blob([worklet], {type: "application/javascript"}));
        // Loading is asynchronous, so the output stays "starting" until it ends; a failure to load
        // or to build the node falls back to the script processor.
        ctx.audioWorklet.addModule(url).then(function () {
            var node = new AudioWorkletNode(ctx, "chimera-out", {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2]});
            node.port.onmessage = function (e) {
                // The copy gets a buffer of its own because posting it with a transfer list gives
                // the buffer away, which the WebAssembly heap behind the view cannot allow.
                var copy = new Float32Array(pull(e.data));
                node.port.postMessage(copy, [copy.buffer]);
            };
            node.connect(ctx.destination);
            audio.output = "AudioWorklet";
        }).catch(scriptProcessor);
    } else {
        scriptProcessor();
    }
    // Sound may start only from a gesture; a hidden page stays quiet.
    function resume() { if (ctx.state !== "running" && !document.hidden) ctx.resume(); }
    ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
        // Listening in the capture phase hears the gesture even when a handler further in stops
        // it.
        document.addEventListener(type, resume, true);
    });
    document.addEventListener("visibilitychange", function () {
        if (document.hidden) ctx.suspend(); else resume();
    });
    return 1;
});

EM_JS(void, chimera_audio_close, (), {
    if (Module.chimeraAudio) { Module.chimeraAudio.context.close(); Module.chimeraAudio = null; }
});

EM_JS(void, chimera_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

} // namespace

extern "C" {
// The page's output node calls this for each block it plays.
EMSCRIPTEN_KEEPALIVE const float* chimera_audio_render(int frames) {
    // One whole block of zeros, so the page can read a full pull from it when no device is open.
    static const std::array<float, engine::kAudioBufferFrames * engine::audio::channels> silence{};
    engine::WebAudioDevice* device = engine::WebAudioDevice::Current();
    return device ? device->Render(frames) : silence.data();
}
// Frames the device has rendered (0 until sound starts), for the page's test.
EMSCRIPTEN_KEEPALIVE double chimera_audio_frames() {
    engine::WebAudioDevice* device = engine::WebAudioDevice::Current();
    return device ? static_cast<double>(device->FramesRendered()) : 0.0;
}
}

namespace engine {

WebAudioDevice* WebAudioDevice::_current = nullptr;

WebAudioDevice::WebAudioDevice(AudioModule& audio) : _audio(audio) {
    // The lambda captures nothing, so the vibrator does not depend on this device's lifetime.
    audio.SetVibrator([](int milliseconds) { chimera_vibrate(milliseconds); });
    if (!chimera_audio_open(audio::sampleRate, kAudioBufferFrames))
        throw PlatformError("this browser has no Web Audio", false);
    // Set after the open succeeded, so a constructor that throws never leaves a pointer to a dead
    // device.
    _current = this;
    _audio.SetListening(true);
}

WebAudioDevice::~WebAudioDevice() {
    chimera_audio_close();
    _current = nullptr;
    _audio.SetListening(false);
}

const float* WebAudioDevice::Render(int frames) {
    // The block holds kAudioBufferFrames frames; the clamp keeps the mixer from writing past it.
    frames = std::clamp(frames, 0, kAudioBufferFrames);
    _audio.GetMixer().Render(_block.data(), frames);
    _rendered += frames;
    return _block.data();
}

} // namespace engine
