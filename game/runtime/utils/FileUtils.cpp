/*
 * Turns the stored level number into level data that can be played. The number is clamped, its
 * asset is loaded and range-checked, and a DataError on the way leads to a search through the
 * other levels and finally to a level built in code.
 */
#include "game/runtime/utils/FileUtils.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Store.h"
#include "game/levels/LevelCheck.h"

namespace VornTemplate::Utils {

std::int32_t FileUtils::CurrentLevelNumber(std::int32_t maxLevel) {
    std::int32_t s = engine::Store::GetInt("next_levelSc", 1);
    if (s < 1) return 1;
    // With a maxLevel of 3, a stored 5 gives 3. The inner max keeps the result at 1 or more even
    // when maxLevel is 0 or negative.
    return s > maxLevel ? std::max(maxLevel, 1) : s;
}

LevelInfo FileUtils::GetLevelInfo(std::int32_t levelNum) {
    std::string path = "Levels/" + std::to_string(levelNum);
    auto level = engine::Resources::Load<LevelInfo>(path);
    auto problems = LevelCheck::RangeProblems(level, engine::Resources::FileOf(path, ".json").string());
    // Only the first problem is thrown, so out-of-range data is refused just as a failed load is.
    if (!problems.empty()) throw problems.front();
    return level;
}

LevelInfo FileUtils::GetCurrentLevelInfo(std::int32_t maxLevel) {
    std::int32_t wanted = CurrentLevelNumber(maxLevel);
    try {
        return GetLevelInfo(wanted);
    } catch (const engine::DataError& e) {
        engine::Log::Write(std::string("level ") + std::to_string(wanted) + " does not load: " + e.what());
    }
    for (std::int32_t n = 1; n <= maxLevel; ++n) {
        // The wanted level has just failed and been logged, so it is not tried again.
        if (n == wanted) continue;
        try {
            LevelInfo level = GetLevelInfo(n);
            engine::Log::Write("playing level " + std::to_string(n) + " instead");
            return level;
        } catch (const engine::DataError&) {}
    }
    engine::Log::Write("no level data loads: playing an empty road");
    return FallbackLevel();
}

LevelInfo FileUtils::FallbackLevel() {
    LevelInfo level;
    level.backgroundEnv = BackgroundEnv::None;
    level.skyboxMat = "Default";
    level.fogColor = {0.8f, 0.85f, 0.9f, 1.0f};
    level.envMatColor = {1.0f, 1.0f, 1.0f, 1.0f};
    level.enemyMutantSpeedMultiplier = 1.0f;
    level.enemyMutantPowerMultiplier = 1.0f;
    level.lengthOfThePath = 60.0f;
    return level;
}

} // namespace VornTemplate::Utils
