#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {

// A stop fades over 5 ms: a cut mid-wave clicks.
constexpr float kStopFadeFrames = 0.005f * audio::sampleRate;
// The music goes down under an effect in 30 ms and comes back in 400 ms.
constexpr float kDuckDownSeconds = 0.03f;
constexpr float kDuckUpSeconds = 0.4f;
// A bus switched on or off swings its whole way in 20 ms.
constexpr float kBusRampSeconds = 0.02f;

} // namespace

Mixer::Mixer(int voiceLimit) : _voiceLimit(std::clamp(voiceLimit, 1, maxVoices)) {}

bool Mixer::Play(const SoundPlay& play) {
    if (!play.buffer || play.buffer->samples.empty()) return true;
    Command c;
    c.kind = Command::Kind::Play;
    c.play = play;
    return _commands.Push(c);
}

bool Mixer::StopBus(Bus bus) {
    Command c;
    c.kind = Command::Kind::StopBus;
    c.bus = bus;
    return _commands.Push(c);
}

bool Mixer::SetBusGain(Bus bus, float gain) {
    Command c;
    c.kind = Command::Kind::BusGain;
    c.bus = bus;
    c.gain = std::clamp(gain, 0.0f, 1.0f);
    return _commands.Push(c);
}

void Mixer::Apply(const Command& c) {
    switch (c.kind) {
    case Command::Kind::Play:
        Start(c.play);
        break;
    case Command::Kind::StopBus:
        for (Voice& v : _voices)
            if (v.active && v.bus == c.bus) v.fadeStep = 1.0f / kStopFadeFrames;
        break;
    case Command::Kind::BusGain:
        _busGain[static_cast<int>(c.bus)] = c.gain;
        break;
    }
}

void Mixer::Start(const SoundPlay& play) {
    Voice* slot = nullptr;
    for (int i = 0; i < _voiceLimit && !slot; ++i)
        if (!_voices[i].active) slot = &_voices[i];
    if (!slot) {
        // Full: the quietest of the lowest priority gives way, unless the new one matters less still.
        Voice* victim = &_voices[0];
        for (int i = 1; i < _voiceLimit; ++i) {
            const Voice& v = _voices[i];
            if (v.priority < victim->priority || (v.priority == victim->priority && v.gain < victim->gain))
                victim = &_voices[i];
        }
        if (victim->priority > play.priority) return;
        slot = victim;
    }
    const float angle = (std::clamp(play.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    Voice& v = *slot;
    v.samples = play.buffer->samples.data();
    v.length = play.buffer->samples.size();
    v.loopStart = std::min(play.buffer->loopStart, v.length - 1);
    v.position = 0.0;
    v.step = std::max(play.pitch, 0.0f);
    v.gain = std::max(play.gain, 0.0f);
    // Equal power: a sound panned to the middle is as loud as at either side.
    v.left = v.gain * std::cos(angle);
    v.right = v.gain * std::sin(angle);
    v.fade = 1.0f;
    v.fadeStep = 0.0f;
    v.priority = play.priority;
    v.bus = play.bus;
    v.loop = play.loop;
    v.ducks = play.ducks;
    v.active = true;
}

float Mixer::Limit(float x) {
    const float a = std::fabs(x);
    if (a <= limiterKnee) return x;
    const float room = 1.0f - limiterKnee;
    // Bounded below 1 by tanh, with the identity's slope at the knee, so that nothing clicks there.
    const float bent = limiterKnee + room * std::tanh((a - limiterKnee) / room);
    return std::copysign(std::min(bent, 0.99997f), x);
}

void Mixer::MixVoice(Voice& v, int frames, float gain0, float gainStep) {
    float* left = _left.data();
    float* right = _right.data();
    const bool plain = v.step == 1.0 && v.fadeStep == 0.0f && v.position == std::floor(v.position);
    if (plain) {
        // The common case, unpitched and not fading: whole samples, no interpolation, in runs up to
        // the buffer's end that the compiler turns into vector code.
        auto index = static_cast<std::size_t>(v.position);
        int i = 0;
        while (i < frames) {
            if (index >= v.length) {
                if (!v.loop) {
                    v.active = false;
                    return;
                }
                index = v.loopStart;
            }
            const int run = static_cast<int>(std::min<std::size_t>(frames - i, v.length - index));
            const float* __restrict src = v.samples + index;
            float* __restrict l0 = left + i;
            float* __restrict r0 = right + i;
            if (gainStep == 0.0f) {
                const float l = v.left * gain0, r = v.right * gain0;
                for (int k = 0; k < run; ++k) {
                    l0[k] += src[k] * l;
                    r0[k] += src[k] * r;
                }
            } else {
                for (int k = 0; k < run; ++k) {
                    const float s = src[k] * (gain0 + gainStep * static_cast<float>(i + k));
                    left[i + k] += s * v.left;
                    right[i + k] += s * v.right;
                }
            }
            i += run;
            index += static_cast<std::size_t>(run);
        }
        v.position = static_cast<double>(index);
        if (index >= v.length && !v.loop) v.active = false;
        return;
    }
    double pos = v.position;
    const double end = static_cast<double>(v.length);
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!v.loop) {
                v.active = false;
                return;
            }
            pos -= end - static_cast<double>(v.loopStart);
        }
        const auto index = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(index));
        const float a = v.samples[index];
        const float b = index + 1 < v.length ? v.samples[index + 1] : (v.loop ? v.samples[v.loopStart] : 0.0f);
        const float s = (a + (b - a) * frac) * (gain0 + gainStep * static_cast<float>(i)) * v.fade;
        left[i] += s * v.left;
        right[i] += s * v.right;
        pos += v.step;
        if (v.fadeStep > 0.0f && (v.fade -= v.fadeStep) <= 0.0f) {
            v.active = false;
            return;
        }
    }
    v.position = pos;
}

void Mixer::Render(float* out, int frames) {
    Command c;
    while (_commands.Pop(c)) Apply(c);
    // In blocks of the accumulators' length, each with its own ducking and bus ramps.
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kBlockFrames);
        RenderBlock(out + 2 * done, n);
        done += n;
    }
}

void Mixer::RenderBlock(float* out, int frames) {
    std::fill(_left.begin(), _left.begin() + frames, 0.0f);
    std::fill(_right.begin(), _right.begin() + frames, 0.0f);

    bool ducking = false;
    for (const Voice& v : _voices) ducking = ducking || (v.active && v.ducks && v.fadeStep == 0.0f);
    const float blockSeconds = static_cast<float>(frames) / audio::sampleRate;
    // The ducking eases down and back up; a bus's gain setting ramps linearly, so that off is silence.
    const float duckTarget = ducking ? duckGain : 1.0f;
    const float duckSeconds = duckTarget < _duckNow ? kDuckDownSeconds : kDuckUpSeconds;
    const float duckNext = _duckNow + (duckTarget - _duckNow) * (1.0f - std::exp(-blockSeconds / duckSeconds));
    float gain0[2], gainStep[2];
    for (int b = 0; b < 2; ++b) {
        const float most = blockSeconds / kBusRampSeconds;
        const float next = _busNow[b] + std::clamp(_busGain[b] - _busNow[b], -most, most);
        float from = _busNow[b], to = next;
        if (b == static_cast<int>(Bus::Music)) {
            from *= _duckNow;
            to *= duckNext;
        }
        gain0[b] = from;
        gainStep[b] = (to - from) / static_cast<float>(frames);
        _busNow[b] = next;
    }
    _duckNow = duckNext;
    for (int i = 0; i < _voiceLimit; ++i) {
        Voice& v = _voices[i];
        if (!v.active) continue;
        const int b = static_cast<int>(v.bus);
        MixVoice(v, frames, gain0[b], gainStep[b]);
    }
    // Interleaved for the device; the limiter's curve only where some sample passes its knee.
    int over = 0;
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = _left[i];
        out[2 * i + 1] = _right[i];
    }
    for (int i = 0; i < 2 * frames; ++i) over += std::fabs(out[i]) > limiterKnee;
    if (over > 0)
        for (int i = 0; i < 2 * frames; ++i) out[i] = Limit(out[i]);
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

bool Mixer::IsPlaying(const SoundBuffer& buffer) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.active && v.samples == buffer.samples.data(); });
}

} // namespace engine
