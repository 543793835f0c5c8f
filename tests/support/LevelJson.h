#pragma once
// The smallest valid level file: clear sky, no backdrop, neutral multipliers and no objects on a road
// of `length`; tests add the objects they need.
#include <nlohmann/json.hpp>

namespace testing_support {

inline nlohmann::json EmptyLevelJson(double length) {
    return {{"backgroundEnv", "None"},
            {"skyboxMat", "Skies/ClearDay"},
            {"fogColor", {0.7, 0.8, 0.9, 1}},
            {"envMatColor", {1, 1, 1, 1}},
            {"enemyMutantSpeedMultiplier", 1},
            {"enemyMutantPowerMultiplier", 1},
            {"lengthOfThePath", length},
            {"gateObjects", nlohmann::json::array()},
            {"healPickupObjects", nlohmann::json::array()},
            {"obstacleObjects", nlohmann::json::array()}};
}

} // namespace testing_support
