#pragma once
// The game data asset "Game Info": how many level data assets there are.
#include <cstdint>

namespace engine {
class DataReader;
}

struct GameInfo {
    /// Level asset numbers run from 1 to maxLevel, at most maxLevelBound: every level is a file that
    /// the check reads and the designers tune.
    std::int32_t maxLevel = 20;
    static constexpr std::int32_t maxLevelBound = 1000;
};

void Read(const engine::DataReader& r, GameInfo& out);
