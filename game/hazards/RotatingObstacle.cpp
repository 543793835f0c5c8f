/*
 * Adds a steady spin to the base's per-frame work.
 */
#include "game/hazards/RotatingObstacle.h"

#include "engine/core/Euler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotatingObstacle::Update() {
    Obstacle::Update();
    engine::Transform& t = transform();
    // Multiplying on the right turns about the obstacle's own axes; 90 degrees a second over 0.02
    // s adds 1.8.
    t.SetLocalRotation(t.LocalRotation() * engine::EulerToQuaternion(rotateAxis * engine::Time::DeltaTime()));
}
