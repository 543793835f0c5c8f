#pragma once
// The report of a collision that began in the last physics step.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

/// A collision as seen from the object receiving it; the pointers are valid during the report.
struct Collision {
    /// The other collider, its body (nullptr for a static collider) and its object.
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    GameObject* gameObject = nullptr;
    /// Velocity of this side minus the other's, units per second.
    Vector3 relativeVelocity{0.0f};
    /// Total impulse the contacts applied in the step, on this side (mass x units per second).
    Vector3 impulse{0.0f};
    /// The touching points, at least one.
    std::vector<ContactPoint> contacts;

    /// Number of contact points, and one of them by index 0..ContactCount()-1.
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

} // namespace engine
