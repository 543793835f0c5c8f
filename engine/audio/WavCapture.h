#pragma once
// The mix written to a file instead of a device: the caller pulls the mixer once a frame for that
// frame's time, so an attempt in exact frames gives the same samples on every run.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class WavCapture {
public:
    /// Renders the frames of the next `seconds` from the mixer; keeps them when `keep`, else only
    /// advances the mixer (before the part to be written begins).
    void Pull(Mixer& mixer, double seconds, bool keep);
    /// Writes what was kept as a WAV file (48 kHz, 16-bit, stereo); false when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
    /// The kept frames, interleaved stereo, 16-bit.
    const std::vector<std::int16_t>& Samples() const { return _samples; }

private:
    double _seconds = 0.0;
    long long _frames = 0;
    std::vector<float> _block;
    std::vector<std::int16_t> _samples;
};

} // namespace engine
