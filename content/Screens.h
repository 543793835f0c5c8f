#pragma once
// The game scene's screens: the canvas and event system, the interface manager with its menu, game,
// fail and success panels, the level label, the full-screen fade and the confetti.
namespace engine {
class Transform;
}

namespace content {

/// Builds the screens into the current scene. The confetti goes under `confettiParent` (the main
/// camera, so it bursts in front of the player), or at the root when none is given. Returns the
/// interface root (the canvas that holds the UIManager).
engine::Transform* BuildScreens(engine::Transform* confettiParent = nullptr);

} // namespace content
