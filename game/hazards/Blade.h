#pragma once
// A blade obstacle: a single blade for the sides of the road, a double blade for its middle, and a
// turning cycle that swings the blade out of the way and back, so its lane opens and closes in a
// rhythm the player can read.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/hazards/Obstacle.h"
#include "game/runtime/EaseSelection.h"

class Blade : public Obstacle {
public:
    Blade() { kind = ObstacleChoice::Blade; }

    /// The single blade, used at the left or right of the road.
    engine::Transform* oneSidedBlade = nullptr;
    /// The double blade, used in the middle of the road.
    engine::Transform* twoSidedBlade = nullptr;
    /// Turned angle of the single blade about its local Z axis, and the goal of the turning cycle, degrees.
    float rotateToZ = -90.0f;
    /// Seconds of the pause before each turning cycle: drawn between x and y at start.
    engine::Vector2 waitTimeRange{0.0f, 0.0f};
    /// Seconds of one turn.
    float rotateDuration = 0.0f;
    /// The turned position holds for twice this many seconds.
    float waitBeforeZeroRot = 1.0f;
    /// Ease of each turn (set by the template).
    std::optional<EaseSelection> rotateEase;

    /// Hides both forms until placement chooses one.
    void Awake() override;
    /// Draws the pause and starts the turning cycle.
    void Start() override;
    /// Shows the single blade turned by rotateToZ (true) or the double blade unturned (false).
    void SetBladeRotation(bool status);
    engine::Transform* BladeTransform() const { return _bladeTransform; }
    /// The pause drawn at start, seconds.
    float WaitTime() const { return _waitTime; }

private:
    /// The endless cycle: pause, turn to rotateToZ, hold, turn back.
    void Rotate();

    engine::Transform* _bladeTransform = nullptr;
    float _waitTime = 0.0f;
};
