#pragma once
// The game scene: the stage, the road (its Bezier path, road mesh generator and surface), the level
// objects' spawner with its templates, the flow controller, the screens, the rig with the player's
// mutant, the backdrops and the arena. Each builder returns what it built, and this wires them
// together; every value the components leave to the scene is set here.

namespace content {

/// The scene's name in the registry.
inline constexpr const char* gameSceneName = "Game";

/// Builds the game scene into the current engine's scene (call inside a scene builder).
void BuildGameScene();
/// Registers the game scene with the current engine; returns its build index.
int RegisterGameScene();

} // namespace content
