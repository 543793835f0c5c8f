#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The band-limiting correction of a step at phase 0 (PolyBLEP), so that square and saw waves at high
// pitches do not fold back into harsh tones below.
float Blep(float phase, float step) {
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A one-pole filter's coefficient for a cutoff in Hz.
float Coefficient(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(audio::sampleRate)); }

} // namespace

float Synthesizer::Envelope(const SoundTable& s, float t) {
    if (t < 0.0f) return 0.0f;
    float level;
    if (t < s.attack) level = t / s.attack;
    else if ((t -= s.attack) < s.decay) level = 1.0f - (1.0f - s.sustain) * (t / s.decay);
    else if ((t -= s.decay) < s.hold) level = s.sustain;
    else if ((t -= s.hold) < s.release) level = s.sustain * (1.0f - t / s.release);
    else level = 0.0f;
    return level * s.volume;
}

float Synthesizer::PitchAt(const SoundTable& s, float t) {
    float since = s.repeat > 0.0f ? std::fmod(t, s.repeat) : t;
    float semitones = s.slide * since + 0.5f * s.slideChange * since * since;
    if (s.vibratoDepth > 0.0f) semitones += s.vibratoDepth * std::sin(kTwoPi * s.vibratoRate * t);
    // Kept below the Nyquist frequency and above hearing's floor, however far it slides.
    return std::clamp(s.frequency * std::exp2(semitones / 12.0f), 1.0f, 0.45f * audio::sampleRate);
}

SoundBuffer Synthesizer::Render(const SoundTable& table) {
    SoundBuffer buffer;
    buffer.samples.assign(1, 0.0f);
    RenderInto(table, 1.0f, buffer.samples, 0);
    return buffer;
}

void Synthesizer::RenderInto(const SoundTable& s, float gain, std::vector<float>& out, std::size_t at,
                             float maxSeconds) {
    const auto frames = static_cast<std::size_t>(std::ceil(std::min(s.Duration(), maxSeconds) * audio::sampleRate));
    if (out.size() < at + frames) out.resize(at + frames, 0.0f);
    const float lowA = s.lowPass > 0.0f ? Coefficient(s.lowPass) : 1.0f;
    const float highA = s.highPass > 0.0f ? Coefficient(s.highPass) : 0.0f;
    float phase = 0.0f, low = 0.0f, highBase = 0.0f, noise = 0.0f;
    std::uint32_t seed = 0x9e3779b9u;
    // The pitch moves slowly next to the wave: worked out every kControlFrames samples and eased
    // linearly between, it costs a fraction of doing it at every sample.
    constexpr std::size_t kControlFrames = 16;
    float stepFrom = PitchAt(s, 0.0f) / audio::sampleRate, stepTo = stepFrom;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / audio::sampleRate;
        if (i % kControlFrames == 0) {
            stepFrom = stepTo;
            stepTo = PitchAt(s, static_cast<float>(i + kControlFrames) / audio::sampleRate) / audio::sampleRate;
        }
        const float k = static_cast<float>(i % kControlFrames) / kControlFrames;
        const float step = stepFrom + (stepTo - stepFrom) * k;
        float v = 0.0f;
        switch (s.waveform) {
        case Waveform::Square: {
            // Less its mean (2 duty - 1): an uneven duty's constant part would only eat the mix's headroom.
            v = (phase < s.duty ? 2.0f - 2.0f * s.duty : -2.0f * s.duty) + Blep(phase, step) -
                Blep(std::fmod(phase + 1.0f - s.duty, 1.0f), step);
            break;
        }
        case Waveform::Saw:
            v = 2.0f * phase - 1.0f - Blep(phase, step);
            break;
        case Waveform::Sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Waveform::Triangle:
            v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            break;
        case Waveform::Noise:
            v = noise;
            break;
        }
        const float next = phase + step;
        if (s.waveform == Waveform::Noise && (next >= 1.0f || (phase < 0.5f && next >= 0.5f))) {
            seed = seed * 1664525u + 1013904223u;
            noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
        }
        phase = next - std::floor(next);
        low += lowA * (v - low);
        highBase += highA * (low - highBase);
        out[at + i] += gain * Envelope(s, t) * (low - highBase);
    }
}

} // namespace engine
