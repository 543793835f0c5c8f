#pragma once
// A decoded sound: mono samples at audio::sampleRate, from -1 to 1. Immutable once made, so that the
// mixer's thread can read it while the game plays it again.
#include <vector>

namespace engine {

struct SoundBuffer {
    std::vector<float> samples;
    /// Start of the loop and its end (exclusive) for music played looped; the whole buffer by default.
    std::size_t loopStart = 0;
};

} // namespace engine
