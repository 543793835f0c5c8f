#pragma once
// An obstacle that spins steadily about its own axes (saws, fans), at the same rate whatever the
// frame rate.
#include "engine/core/Math.h"
#include "game/hazards/Obstacle.h"

class RotatingObstacle : public Obstacle {
public:
    /// Degrees per second about the obstacle's own X, Y and Z axes.
    engine::Vector3 rotateAxis{0.0f};

    void Update() override;
};
