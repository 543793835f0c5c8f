#pragma once
// Turns a sound table into samples: an oscillator at a sliding pitch, times the envelope, through the
// filters. The same table gives the same samples everywhere (the noise has its own fixed seed).
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundTable.h"

namespace engine {

class Synthesizer {
public:
    /// The whole sound, Duration() seconds long (at least one sample).
    static SoundBuffer Render(const SoundTable& table);
    /// Adds the sound into `out` from sample `at` on, scaled by `gain` (a song's notes), growing `out`
    /// to its end; cut after `maxSeconds`.
    static void RenderInto(const SoundTable& table, float gain, std::vector<float>& out, std::size_t at,
                           float maxSeconds = 40.0f);
    /// The envelope's level at `t` seconds, 0 to volume.
    static float Envelope(const SoundTable& table, float t);
    /// The pitch in Hz at `t` seconds (slide, its change, the repeat and the vibrato).
    static float PitchAt(const SoundTable& table, float t);
};

} // namespace engine
