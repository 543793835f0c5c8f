#pragma once
// The generated prop models under the scene's objects, with the trigger volumes their game logic
// listens to: gate arches with glass and syringes, each obstacle's mount and moving "Pivot", the heal
// pickup. Each call adds children under the given node.
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/levels/LevelInfo.h"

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
    /// Every renderer at or under `root` but a syringe's thins out as it comes near the camera or in
    /// front of the mutant: a gate, an obstacle or a pickup never covers the mutant.
    static void FadeNearCamera(engine::Transform* root);
    /// A thrower ("Models/Bed"): the visible bed ("Bed", with the blend shapes "Down", "Bend Left" and
    /// "Bend Right" and the landing node "Target"), the undrawn collider mesh ("Bed Collider", the same
    /// blend shapes) baked into a mesh collider on the bed, and the foot. Returns the bed's node.
    static engine::Transform* Thrower(engine::Transform* root);
    /// The arena ("Models/Arena"): the stage "Cylinder" stretched to `length` along the road and
    /// `width` across, the "Standing Point", "Enemy Point" and "Punch Camera" places, and the
    /// "Entry Trigger" volume across the stage's near edge. Returns the arena's node.
    static engine::Transform* Arena(engine::Transform* root, float width, float length);
    /// The multiplier cube template ("finalCubePf"): the tinted cube with its world text on the face
    /// towards the road.
    static engine::ObjectTemplate MultiplierCubeTemplate();
    /// The backdrop of one kind ("Models/Pyramids", "Models/City"); none for None.
    static engine::GameObject* Backdrop(engine::Transform* root, BackgroundEnv kind);
};

} // namespace content
