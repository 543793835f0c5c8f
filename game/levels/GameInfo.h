#pragma once
// The game data asset "Game Info": how many level data assets there are.
#include <cstdint>

#include "engine/core/DataReader.h"

struct GameInfo {
    /// Level asset numbers run from 1 to maxLevel.
    std::int32_t maxLevel = 20;
};

inline void Read(const engine::DataReader& r, GameInfo& out) { out.maxLevel = r.Get<std::int32_t>("maxLevel"); }
