#pragma once
// The game scene: the road (its Bezier path, road mesh generator and surface), the level objects'
// spawner with its templates and parents, and the game flow controller. Later parts of the game
// grow it; every value the components leave to the scene is set here.

namespace content {

/// The scene's name in the registry.
inline constexpr const char* gameSceneName = "Game";

/// Builds the game scene into the current engine's scene (call inside a scene builder).
void BuildGameScene();
/// Registers the game scene with the current engine; returns its build index.
int RegisterGameScene();

} // namespace content
