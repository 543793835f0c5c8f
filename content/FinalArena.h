#pragma once
// The final arena at the road's end: the platform with its entry, the standing point and the enemy
// on its point, the multiplier cubes, the punch camera and its rig, and the tap control's values.
namespace engine {
class Transform;
}

namespace content {

/// Builds the arena into the current scene. `mainCamera` gets the rig driver and `fightPos` (the
/// camera manager's Fight place) is taken under the arena; `fightScreen` is the "FightScreen" panel
/// with the bars "PlayerHealth" and "EnemyHealth" and the tap hint "TapHint". Returns the arena.
engine::Transform* BuildFinalArena(engine::Transform* mainCamera, engine::Transform* fightPos,
                                   engine::Transform* fightScreen);

} // namespace content
