#pragma once
// A setting that is one constant or a random pick between two constants.
#include "engine/core/Random.h"

namespace engine {

struct MinMaxValue {
    MinMaxValue() = default;
    MinMaxValue(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxValue(float min, float max) : constantMin(min), constantMax(max), twoConstants(true) {}

    /// A draw: the constant, or a value in [constantMin, constantMax].
    float Evaluate(RandomGenerator& random) const {
        return twoConstants ? random.Range(constantMin, constantMax) : constantMax;
    }

    float constantMin = 0.0f;
    /// The constant itself when there is only one.
    float constantMax = 0.0f;
    bool twoConstants = false;
};

} // namespace engine
