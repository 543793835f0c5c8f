#pragma once
// The checks of a level as the game scene lays it out: whether the scene's road can be stretched to
// the level's length without folding back, and whether each obstacle, as placed and turned, reaches
// the lane it stands in (a blade turned away from the road never cuts).
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "game/levels/LevelInfo.h"

class PlacementCheck {
public:
    /// Loads the game scene (registered as `gameScene` in the current engine) for level asset `level`,
    /// whose data `info` from `file` passed its own checks, and returns every problem of its layout.
    static std::vector<engine::DataError> Check(int gameScene, int level, const LevelInfo& info,
                                                const std::string& file);
};
