/*
 * Picks the level to play from the stored number and loads its data. GetCurrentLevelInfo first
 * brings the stored number into range, then tries the level it selects, then the others, and ends
 * with a level built in code. GetLevelInfo does each load, and the engine::DataError it throws
 * moves the search on.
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
    // With maxLevel 10, a stored 11 plays level 10; the inner max keeps the result at 1 or more
    // even when maxLevel is 0.
    return s > maxLevel ? std::max(maxLevel, 1) : s;
}

LevelInfo FileUtils::GetLevelInfo(std::int32_t levelNum) {
    std::string path = "Levels/" + std::to_string(levelNum);
    auto level = engine::Resources::Load<LevelInfo>(path);
    // Data that loads can still hold values out of range; the first such problem counts as a
    // failed load.
    auto problems = LevelCheck::RangeProblems(level, engine::Resources::FileOf(path, ".json").string());
    if (!problems.empty()) throw problems.front();
    return level;
}

namespace {

// A stored level below 1 would count up from there a win at a time, replaying level 1 all along; one
// beyond the wrap is of a longer game. Either is written back as the level it plays.
void KeepStoredLevelInRange(std::int32_t maxLevel) {
    if (!engine::Store::HasKey("next_levelSc")) return;
    const std::int64_t stored = engine::Store::GetInt("next_levelSc", 1);
    // The sum is 64-bit so that the largest maxLevel cannot overflow. With maxLevel 10 the limit
    // is 11: 0 becomes 1, 11 stays, 15 becomes 11.
    const std::int64_t last = std::max<std::int64_t>(maxLevel, 1) + 1;
    const std::int64_t kept = std::clamp<std::int64_t>(stored, 1, last);
    if (kept == stored) return;
    engine::Log::Write("the stored next_levelSc " + std::to_string(stored) + " lies outside 1.." +
                       std::to_string(last) + "; it is kept as " + std::to_string(kept));
    engine::Store::SetInt("next_levelSc", static_cast<std::int32_t>(kept));
}

} // namespace

LevelInfo FileUtils::GetCurrentLevelInfo(std::int32_t maxLevel) {
    KeepStoredLevelInRange(maxLevel);
    std::int32_t wanted = CurrentLevelNumber(maxLevel);
    try {
        return GetLevelInfo(wanted);
    } catch (const engine::DataError& e) {
        engine::Log::Write(std::string("level ") + std::to_string(wanted) + " does not load: " + e.what());
    }
    // If level 3 failed, this tries 1, 2, 4 and so on; failures here are passed over without a log
    // line.
    for (std::int32_t n = 1; n <= maxLevel; ++n) {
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

// Reads no file, so it works when every load fails; fields not set here keep LevelInfo's defaults.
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
