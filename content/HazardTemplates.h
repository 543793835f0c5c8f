#pragma once
// The hazards' object templates: one per obstacle kind, each with its motion and working values, and
// the heal pickup. The motions are tuned so that an obstacle's danger zone reads from the thrower a
// second before the mutant meets it, and so that one lane is always clear at some moment.
#include "engine/core/ObjectTemplate.h"
#include "game/levels/LevelInfo.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

class HazardTemplates {
public:
    /// The template of one obstacle kind ("sawPf", "bladePf", "fanPf", "axePf", "flailPf").
    static engine::ObjectTemplate Obstacle(ObstacleChoice kind);
    /// The heal pickup ("healthPickupPf"), playing its effect from the pool `poolName`.
    static engine::ObjectTemplate HealPickup(const char* poolName);
    /// Adds the cut-and-heal component to a mutant's root, with its working values.
    static void AddCutHelper(engine::GameObject& mutant);
    /// Gives every mutant's cut helper in the scene its effect pools (from the "Pools" root), and the
    /// player's mutant the full-screen flash image it adds under the interface root `uiRoot`. Called
    /// once the scene's mutants and pools stand.
    static void WireCutHelpers(engine::Transform* uiRoot);
};

} // namespace content
