#pragma once
// The engine's one random generator (xoshiro128**), seedable, the same sequence on every platform.
#include <cstdint>

namespace engine {

/// A small deterministic generator.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x5eed1234u) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextU32();
    /// An integer in [min, max); `min` when max <= min.
    int Range(int min, int max);
    /// A float in [min, max], both ends included.
    float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    float Value();

private:
    std::uint32_t _s[4];
};

/// Static view of the current engine's generator.
class Random {
public:
    static void InitState(std::uint32_t seed);
    /// An integer in [min, max) (the top excluded); `min` when max <= min.
    static int Range(int min, int max);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
};

} // namespace engine
