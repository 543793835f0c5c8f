#pragma once
// The final arena at the road's end: the platform with its entry, the standing point and the enemy
// on its point, the multiplier cubes, the punch camera and its rig, and the tap control's values.
namespace engine {
class Transform;
}
class Mutant;

namespace content {

struct Screens;

/// What the scene wires to, as BuildFinalArena made it.
struct Arena {
    /// The arena's root, which holds the Final.
    engine::Transform* root = nullptr;
    /// The enemy on its point.
    Mutant* enemy = nullptr;
};

/// Builds the arena into the current scene. `mainCamera` gets the rig driver and `fightPos` (the
/// camera manager's Fight place) is taken under the arena; the enemy's bar and the tap prompt are
/// those of `screens`.
Arena BuildFinalArena(engine::Transform* mainCamera, engine::Transform* fightPos, const Screens& screens);

} // namespace content
