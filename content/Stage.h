#pragma once
// The stage every game scene stands on: the main camera behind the start, the sun with its shadows,
// and the plain ground that reaches the horizon under the backdrops.
#include "engine/core/Transform.h"

namespace content {

class Stage {
public:
    /// The main camera behind the start looking down the road, the sun and the ground. Returns the
    /// camera's node.
    static engine::Transform* Build();
};

} // namespace content
