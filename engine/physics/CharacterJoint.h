#pragma once
// A character joint: the ball-and-socket link of a ragdoll, with swing and twist limits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct JointEntry;

/// Links the body on this object to `connectedBody` at `anchor`. The twist turns about `axis`
/// between the two twist limits; the swing leans about `swingAxis` by up to `swing1Limit` and
/// about the third axis by up to `swing2Limit`. The settings are read when the joint is made
/// (when it is enabled and both bodies are in the simulation); projection is read every step.
class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    /// The body this joint hangs from; required (a missing body is refused with a DataError).
    Weak<RigidBody> connectedBody;
    /// The joint's point in this node's local space.
    Vector3 anchor{0.0f};
    /// Twist axis and swing axis in this node's local space.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    /// Twist limits in degrees: this body's turn about `axis` against the connected body, measured
    /// from the pose the joint was made in; low <= 0 <= high, each within [-180, 180].
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    /// Swing limits in degrees, 0..180.
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    /// Whether the two linked bodies collide with each other.
    bool enableCollision = false;
    /// Projection: when the joint stretches more than `projectionDistance` units, this body is
    /// put back onto the anchor, so a ragdoll never comes apart.
    bool enableProjection = false;
    float projectionDistance = 0.1f;

    /// Whether the joint is in the simulation now.
    bool InSimulation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    JointEntry* _entry = nullptr;
};

} // namespace engine
