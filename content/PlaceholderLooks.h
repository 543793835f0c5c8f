#pragma once
// Simple coloured meshes that give the scene's objects a look until the generated models land:
// the stage (main camera behind the start, the sun, the ground, the level's fog and sky), a gate's
// frame, each obstacle's shape, the heal pickup. Each call adds children under the given node.
#include "engine/core/Transform.h"
#include "game/levels/LevelInfo.h"

namespace content {

class PlaceholderLooks {
public:
    /// The main camera behind the start looking down the road, the sun, the ground, and the
    /// backdrop stand-in that applies the level's fog and sky. Returns the camera's node.
    static engine::Transform* Stage();
    /// A frame of two posts and a bar around an opening `width` wide, with a see-through panel.
    static void GateFrame(engine::Transform* root, float centreX, float width);
    /// The shape of one obstacle kind around its pivot (saws and fans turn about it; axes and
    /// flails hang from it). For blades: the single and the double blade under their own nodes.
    static void Obstacle(engine::Transform* root, ObstacleChoice kind);
    static void Blades(engine::Transform* oneSided, engine::Transform* twoSided);
    /// A green cross.
    static void HealPickup(engine::Transform* root);
};

} // namespace content
