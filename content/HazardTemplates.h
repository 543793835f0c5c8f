#pragma once
// The hazards' object templates: one per obstacle kind, each with its motion and working values, and
// the heal pickup. The motions are tuned so that an obstacle's danger zone reads from the thrower a
// second before the mutant meets it, and so that one lane is always clear at some moment.
#include "engine/core/ObjectTemplate.h"
#include "game/levels/LevelInfo.h"

namespace engine {
class GameObject;
class Transform;
class UIImage;
} // namespace engine
class MutantCutHelper;

namespace content {

struct EffectPools;

class HazardTemplates {
public:
    /// The template of one obstacle kind ("sawPf", "bladePf", "fanPf", "axePf", "flailPf").
    static engine::ObjectTemplate Obstacle(ObstacleChoice kind);
    /// The heal pickup ("healthPickupPf"), playing its effect from the pool `poolName`.
    static engine::ObjectTemplate HealPickup(const char* poolName);
    /// Adds the cut-and-heal component to a mutant's root, with its working values.
    static void AddCutHelper(engine::GameObject& mutant);
    /// Gives a mutant's cut helper its effect pools and the screen image its cuts and heals flash
    /// (none for the enemy: only the player's hurts flash the screen).
    static void WireCutHelper(MutantCutHelper& helper, const EffectPools& pools, engine::UIImage* flash);
};

} // namespace content
