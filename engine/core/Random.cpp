/*
 * Produces a repeatable 32-bit stream from four words of state and scales it to integer and float
 * ranges. Each draw advances that state, so results depend on the seed and the order of calls; the
 * Random functions forward to the current engine's generator.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& s : _s) s = SplitMix(x);
}

std::uint32_t RandomGenerator::NextU32() {
    std::uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
    std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply and shift maps the draw onto 0..span-1: a span of 6 and a draw of 0x80000000 give
    // 3. The 64-bit difference above keeps extreme bounds from overflowing.
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(NextU32()) * span) >> 32));
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::InitState(std::uint32_t seed) { Engine::Current().random.Seed(seed); }
int Random::Range(int min, int max) { return Engine::Current().random.Range(min, max); }
float Random::Range(float min, float max) { return Engine::Current().random.Range(min, max); }
float Random::Value() { return Engine::Current().random.Value(); }

} // namespace engine
