#pragma once
// The stage until the run's rig lands: the main camera behind the start, the sun and the plain ground.
#include "engine/core/Transform.h"
#include "game/levels/LevelInfo.h"

namespace content {

class PlaceholderLooks {
public:
    /// The main camera behind the start looking down the road, the sun and the ground. Returns the
    /// camera's node.
    static engine::Transform* Stage();
};

} // namespace content
