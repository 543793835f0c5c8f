#pragma once
// Checks of the game data and level data files: every problem found, each naming the file, the field
// and what is wrong. Loading rejects a level with a value out of range; the designers' check lists
// every problem, and warns of what the game changes.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "game/levels/GameInfo.h"
#include "game/levels/LevelInfo.h"

class LevelCheck {
public:
    /// Every problem of a level data file: missing or mistyped fields, unknown names, values out of
    /// range, and what the game would place as written but no designer means (a double gate off the
    /// middle lane, Human on a gate).
    static std::vector<engine::DataError> CheckLevel(const nlohmann::json& level, const std::string& file);
    /// What the game accepts but changes: times beyond 0..1, which wrap as the road's path does.
    static std::vector<engine::DataError> Warnings(const LevelInfo& level, const std::string& file);
    /// Every problem of the game data file.
    static std::vector<engine::DataError> CheckGameInfo(const nlohmann::json& info, const std::string& file);
    /// The values out of range in a level that read: what loading refuses.
    static std::vector<engine::DataError> RangeProblems(const LevelInfo& level, const std::string& file);
    /// A level count out of 1..maxLevelBound.
    static std::vector<engine::DataError> RangeProblems(const GameInfo& info, const std::string& file);
};
