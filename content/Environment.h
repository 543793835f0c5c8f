#pragma once
// The level environment of the game scene: a backdrop for each kind (its model on a ground of its
// own, tinted by the level), the sky materials the levels name, the distance fog's range, and the
// LevelEnvSpawner that picks among them at the start of each attempt.
namespace engine {
class Transform;
}

namespace content {

/// Builds the environment on `carrier`, what carries the main camera down the road: the backdrops
/// are its children, so that they travel with it and stay on the horizon down a road of any length.
void BuildEnvironment(engine::Transform* carrier);

} // namespace content
