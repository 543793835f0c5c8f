#pragma once
// The generated prop models under the scene's objects, with the trigger volumes their game logic
// listens to: gate arches with glass and syringes, each obstacle's mount and moving "Pivot", the heal
// pickup. Each call adds children under the given node.
#include "engine/core/Transform.h"
#include "game/flow/LevelInfo.h"

namespace content {

class PropLooks {
public:
    /// A single gate ("Models/Gate"): the arch, the glass panel, a syringe on each side, the inside trigger.
    static void Gate(engine::Transform* root);
    /// A double gate ("Models/Double Gate"): one arch over each lane, each with its syringes and trigger.
    static void DoubleGate(engine::Transform* root);
    /// One obstacle kind's model around its pivot (saws and fans turn about it; axes and flails hang
    /// from it), with a trigger volume on the part that cuts. Blades: see Blades.
    static void Obstacle(engine::Transform* root, ObstacleChoice kind);
    /// The single and the double blade under their own nodes.
    static void Blades(engine::Transform* oneSided, engine::Transform* twoSided);
    /// The heal pickup's cross with its trigger.
    static void HealPickup(engine::Transform* root);
};

} // namespace content
