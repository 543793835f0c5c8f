/*
 * Checks rendered sounds by measuring them: zero crossings give the pitch, root mean square and
 * peak give the level, and single samples give the envelope. Most tests start from a plain steady
 * tone and switch on just the fields under test, so the expected figures follow from simple
 * formulas. The closed-form Envelope and PitchAt are compared with the same figures as the
 * rendered samples, which ties the two together. The last test covers reading a table from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/DataError.h"

namespace engine {
namespace {

// Sign changes between samples from `from` (s) to `to` (s).
int ZeroCrossings(const SoundBuffer& b, double from, double to) {
    int n = 0;
    const auto first = static_cast<std::size_t>(from * audio::sampleRate);
    const auto last = std::min(b.samples.size(), static_cast<std::size_t>(to * audio::sampleRate));
    // Each sample is compared with the one before it, so the pair straddling the window's start is
    // left out. Zero counts as positive, which means silence adds no crossings.
    for (std::size_t i = first + 1; i < last; ++i)
        if ((b.samples[i - 1] < 0.0f) != (b.samples[i] < 0.0f)) ++n;
    return n;
}

// With no release the sound lasts as long as its hold. Fields not set here keep the table's
// defaults.
SoundTable Steady(Waveform w, float frequency, float seconds) {
    SoundTable t;
    t.waveform = w;
    t.volume = 1.0f;
    t.frequency = frequency;
    t.hold = seconds;
    t.release = 0.0f;
    return t;
}

TEST(SynthesizerTest, A440SineCrossesZero880TimesASecondAtAnRmsOfOneOverRootTwo) {
    const SoundBuffer b = Synthesizer::Render(Steady(Waveform::Sine, 440.0f, 1.0f));
    ASSERT_EQ(b.samples.size(), static_cast<std::size_t>(audio::sampleRate));
    // A sine crosses zero twice a period, 2 * 440 = 880; one either way is allowed for the
    // crossings at the very ends.
    EXPECT_NEAR(ZeroCrossings(b, 0.0, 1.0), 880, 1);
    double sum = 0.0;
    for (float s : b.samples) sum += static_cast<double>(s) * s;
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(b.samples.size())), 1.0 / std::sqrt(2.0), 1e-3);
}

TEST(SynthesizerTest, TheEnvelopeMeetsItsCorners) {
    // A low square wave is +-1 away from its edges, so each sample's size is the envelope there.
    SoundTable t = Steady(Waveform::Square, 37.0f, 0.2f);
    t.volume = 0.8f;
    t.attack = 0.1f;
    t.decay = 0.1f;
    t.sustain = 0.5f;
    t.release = 0.1f;
    const SoundBuffer b = Synthesizer::Render(t);
    EXPECT_EQ(b.samples.size(), static_cast<std::size_t>(0.5 * audio::sampleRate));
    struct Corner {
        float seconds;
        float level;
    };
    // The level climbs to the volume, 0.8, at 0.1 s, falls to 0.8 * 0.5 = 0.4 at 0.2 s, holds
    // there until 0.4 s and reaches zero at 0.5 s. At 0.45 s the release is half done, hence 0.2.
    for (Corner c : {Corner{0.0f, 0.0f}, Corner{0.05f, 0.4f}, Corner{0.1f, 0.8f}, Corner{0.2f, 0.4f},
                     Corner{0.35f, 0.4f}, Corner{0.4f, 0.4f}, Corner{0.45f, 0.2f}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_NEAR(Synthesizer::Envelope(t, c.seconds), c.level, 1e-5f);
        // Rounded, because a float product just under a whole number would otherwise pick the
        // sample before.
        const auto i = static_cast<std::size_t>(std::lround(c.seconds * audio::sampleRate));
        EXPECT_NEAR(std::fabs(b.samples[i]), c.level, 2e-3f);
    }
    EXPECT_NEAR(b.samples.back(), 0.0f, 1e-4f);
}

TEST(SynthesizerTest, ASlideEndsAtItsClosedFormPitch) {
    struct Case {
        float slide;
        float change;
        float endHz;
    };
    // Slide is in semitones a second and its change in semitones a second squared. After one
    // second 12 gives an octave up, and 24 gives 0.5 * 24 = 12 semitones, the same octave.
    for (Case c : {Case{12.0f, 0.0f, 400.0f}, Case{0.0f, 24.0f, 400.0f}, Case{-12.0f, 0.0f, 100.0f}}) {
        SCOPED_TRACE(c.slide);
        SoundTable t = Steady(Waveform::Sine, 200.0f, 1.0f);
        t.slide = c.slide;
        t.slideChange = c.change;
        EXPECT_NEAR(Synthesizer::PitchAt(t, 1.0f), c.endHz, 0.01f);
        // The last tenth of a second crosses zero twice for each period the pitch's integral counts.
        const auto semitones = [&](double s) { return (c.slide * s + 0.5 * c.change * s * s) / 12.0; };
        double periods = 0.0;
        // Sums the pitch at the middle of 4800 slices of 1/48000 s. For a slide of 12 it runs from
        // about 373 to 400 Hz, some 38.6 periods or 77 crossings. A render that took its phase as
        // current pitch times time would miss this even with PitchAt right.
        for (int i = 0; i < 4800; ++i) periods += 200.0 * std::exp2(semitones(0.9 + (i + 0.5) / 48000.0)) / 48000.0;
        EXPECT_NEAR(ZeroCrossings(Synthesizer::Render(t), 0.9, 1.0), 2.0 * periods, 1.5);
    }
}

TEST(SynthesizerTest, EveryWaveformStaysWithinItsVolumeAndIsTheSameEachTime) {
    for (Waveform w : {Waveform::Square, Waveform::Saw, Waveform::Sine, Waveform::Triangle, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(w));
        SoundTable t = Steady(w, 3000.0f, 0.1f);
        t.volume = 0.5f;
        t.vibratoDepth = 1.0f;
        t.vibratoRate = 8.0f;
        t.repeat = 0.03f;
        const SoundBuffer a = Synthesizer::Render(t);
        float peak = 0.0f;
        for (float s : a.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f);
        // The band-limiting correction may overshoot a square's or saw's edges a little.
        EXPECT_LE(peak, 0.5f * 1.1f);
        // Exact equality: noise has to restart from the same state in each render, with nothing
        // carried over from the last.
        EXPECT_EQ(Synthesizer::Render(t).samples, a.samples);
    }
}

TEST(SoundTableTest, ABadFieldIsRefusedWithTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The last row is a misspelt key, which must be refused and not skipped, or the author's value
    // would silently have no effect.
    for (Case c : {Case{R"({"waveform": "organ"})", "waveform"}, Case{R"({"volume": "loud"})", "volume"},
                   Case{R"({"volume": 2})", "volume"}, Case{R"({"frequency": 5})", "frequency"},
                   Case{R"({"duty": 0})", "duty"}, Case{R"({"atack": 0.1})", "atack"}}) {
        SCOPED_TRACE(c.json);
        const nlohmann::json j = nlohmann::json::parse(c.json);
        try {
            DataReader(j, "Sounds/x.json").As<SoundTable>();
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "Sounds/x.json");
            EXPECT_EQ(e.field, c.field);
        }
    }
    const nlohmann::json good = nlohmann::json::parse(R"({"waveform": "noise", "frequency": 900, "hold": 0.2})");
    const SoundTable t = DataReader(good, "Sounds/x.json").As<SoundTable>();
    EXPECT_EQ(t.waveform, Waveform::Noise);
    EXPECT_FLOAT_EQ(t.frequency, 900.0f);
}

} // namespace
} // namespace engine
