#pragma once
// A blade obstacle: a single blade for the sides of the road, a double blade for its middle.
#include "engine/core/Transform.h"
#include "game/hazards/Obstacle.h"

class Blade : public Obstacle {
public:
    /// The single blade, used at the left or right of the road.
    engine::Transform* oneSidedBlade = nullptr;
    /// The double blade, used in the middle of the road.
    engine::Transform* twoSidedBlade = nullptr;
    /// Turned angle of the single blade about its local Z axis, degrees.
    float rotateToZ = -90.0f;

    /// Hides both forms until placement chooses one.
    void Awake() override;
    /// Shows the single blade turned by rotateToZ (true) or the double blade unturned (false).
    void SetBladeRotation(bool status);
    engine::Transform* BladeTransform() const { return _bladeTransform; }

private:
    engine::Transform* _bladeTransform = nullptr;
};
