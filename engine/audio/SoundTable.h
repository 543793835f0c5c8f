#pragma once
// The parameters of one synthesized sound, as its JSON table under assets/Resources/Audio holds them:
// a waveform shaped by an envelope, a pitch that slides and wobbles, two filters and a repeat.
#include <string_view>
#include <utility>

#include "engine/core/DataReader.h"

namespace engine {

enum class Waveform { Square, Saw, Sine, Triangle, Noise };

template <> struct EnumNames<Waveform> {
    static constexpr std::pair<std::string_view, Waveform> values[] = {{"square", Waveform::Square},
                                                                       {"saw", Waveform::Saw},
                                                                       {"sine", Waveform::Sine},
                                                                       {"triangle", Waveform::Triangle},
                                                                       {"noise", Waveform::Noise}};
};

struct SoundTable {
    Waveform waveform = Waveform::Square;
    /// Peak level, 0 to 1.
    float volume = 0.5f;
    /// Envelope, seconds (0 to 10): rise to the peak, fall to the sustain level, stay there, fade to nothing.
    float attack = 0.0f;
    float decay = 0.0f;
    /// The level the decay falls to, 0 to 1 of the peak.
    float sustain = 1.0f;
    float hold = 0.1f;
    float release = 0.05f;
    /// Start pitch in Hz (20 to 20000); for noise, how often the noise changes (twice a period).
    float frequency = 440.0f;
    /// Pitch slide in semitones per second (-1000 to 1000), and its own change per second (-10000 to 10000).
    float slide = 0.0f;
    float slideChange = 0.0f;
    /// Vibrato: depth in semitones (0 to 12) at a rate in Hz (0 to 100).
    float vibratoDepth = 0.0f;
    float vibratoRate = 0.0f;
    /// One-pole filters' cutoffs in Hz (0 to 20000); 0 leaves the filter out.
    float lowPass = 0.0f;
    float highPass = 0.0f;
    /// The square wave's high part of each period, 0.01 to 0.99.
    float duty = 0.5f;
    /// Seconds after which the pitch starts over (0 to 10; 0: never), for trills and alarms.
    float repeat = 0.0f;

    /// Seconds from the start to the end of the release.
    float Duration() const { return attack + decay + hold + release; }
};

/// Reads a table, every field optional but checked: a wrong type, a value out of its range, an unknown
/// waveform or an unknown field is a DataError naming the file and the field.
void Read(const DataReader& reader, SoundTable& table);

} // namespace engine
