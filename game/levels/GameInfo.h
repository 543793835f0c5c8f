#pragma once
// The game data asset "Game Info": how many level data assets there are.
#include <cstdint>

namespace engine {
class DataReader;
}

struct GameInfo {
    /// Level asset numbers run from 1 to maxLevel.
    std::int32_t maxLevel = 20;
};

void Read(const engine::DataReader& r, GameInfo& out);
