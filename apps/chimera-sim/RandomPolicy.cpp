#include "apps/chimera-sim/RandomPolicy.h"

#include <cmath>

RandomPolicy::RandomPolicy(std::uint32_t seed) : _random(seed) { _nextTap = Gap(); }

int RandomPolicy::Taps(double frameTime) {
    int taps = 0;
    for (; _nextTap <= frameTime; _nextTap += Gap()) ++taps;
    return taps;
}

double RandomPolicy::Gap() {
    // A uniform draw strictly inside (0, 1), so the logarithm stays finite.
    double u = (static_cast<double>(_random.NextU32()) + 0.5) / 4294967296.0;
    return -std::log(u) / kRate;
}
