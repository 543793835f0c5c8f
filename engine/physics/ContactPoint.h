#pragma once
// One point where two colliders touch.
#include "engine/core/Math.h"

namespace engine {

class Collider;

/// A contact as seen from the object receiving the report.
struct ContactPoint {
    /// World position of the contact.
    Vector3 point{0.0f};
    /// World normal, pointing from the other collider towards this one.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    /// Distance between the surfaces; negative when they overlap.
    float separation = 0.0f;
    /// The receiving object's collider and the other one (valid during the report).
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
