#pragma once
// The stage until the level environment lands: the main camera behind the start, the sun, the
// ground, and the level's fog and sky.
#include "engine/core/Transform.h"
#include "game/levels/LevelInfo.h"

namespace content {

class PlaceholderLooks {
public:
    /// The main camera behind the start looking down the road, the sun, the ground, and the
    /// backdrop stand-in that applies the level's fog and sky. Returns the camera's node.
    static engine::Transform* Stage();
};

} // namespace content
