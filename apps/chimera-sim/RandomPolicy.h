#pragma once
// A player tapping at random moments: a Poisson process of one tap a second on average, drawn from
// its own generator, so that the same seed taps at the same moments whatever the game draws.
#include <cstdint>

#include "apps/chimera-sim/TapPolicy.h"
#include "engine/core/Random.h"

class RandomPolicy : public TapPolicy {
public:
    /// Mean taps a game second.
    static constexpr double kRate = 1.0;

    explicit RandomPolicy(std::uint32_t seed);
    int Taps(double frameTime) override;

private:
    /// Game seconds to the next tap: exponentially distributed with mean 1 / kRate.
    double Gap();

    engine::RandomGenerator _random;
    double _nextTap = 0.0;
};
