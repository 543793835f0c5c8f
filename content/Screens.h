#pragma once
// The game scene's screens: the canvas and event system, the interface manager with its menu, game,
// fail and success panels, the level label, the full-screen fade and the confetti.
namespace engine {
class Transform;
class UIImage;
} // namespace engine
class HealthBar;

namespace content {

/// What the other builders of the scene wire to, as BuildScreens made it.
struct Screens {
    /// The interface root: the canvas that holds the UIManager.
    engine::Transform* root = nullptr;
    /// The fight's own screen ("FightScreen"), closed until the arena opens it.
    engine::Transform* fightScreen = nullptr;
    HealthBar* playerHealth = nullptr;
    HealthBar* enemyHealth = nullptr;
    /// The fight's tap prompt.
    engine::Transform* tapHint = nullptr;
    /// The full-screen image the player's cuts and heals flash.
    engine::UIImage* cutHealFlash = nullptr;
};

/// Builds the screens into the current scene. The confetti goes under `confettiParent` (the main
/// camera, so it bursts in front of the player), or at the root when none is given.
Screens BuildScreens(engine::Transform* confettiParent = nullptr);
/// The full-screen flash image of cuts and heals, transparent until flashed, under `uiRoot`.
engine::UIImage* BuildCutHealFlash(engine::Transform* uiRoot);

} // namespace content
