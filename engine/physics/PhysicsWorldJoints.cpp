// The world's character joints: cone-twist constraints made once both bodies are in, their frames
// fixed when first made, and projection of a limb that has drifted too far from its joint.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Holds character joints as entries that outlive their Bullet constraints. AddJoint checks and
// lists a joint, and TryMakeJoints builds the constraint as soon as both bodies have entries. When
// a body is rebuilt or leaves, DetachJointsOf drops the constraint but keeps the entry, so a later
// pass can make it again from the frames stored at the first making. Project then works on the
// live constraints, pulling drifted limbs back.
void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (joint._entry) return;
    const std::string where = joint.gameObject().Name() + ": CharacterJoint";
    RigidBody* own = joint.GetComponent<RigidBody>();
    if (!own) throw DataError(where, "RigidBody", "the joint's object has no rigid body");
    RigidBody* connected = joint.connectedBody.Get();
    if (!connected) throw DataError(where, "connectedBody", "the joint is not connected to a body");
    if (connected == own) throw DataError(where, "connectedBody", "the joint is connected to its own body");
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    entry->serial = _nextSerial++;
    joint._entry = entry.get();
    joint._world = this;
    _joints.push_back(std::move(entry));
    TryMakeJoints();
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    JointEntry* e = joint._entry;
    if (!e) return;
    DropJoint(*e);
    joint._entry = nullptr;
    joint._world = nullptr;
    auto it = std::find_if(_joints.begin(), _joints.end(), [&](auto& j) { return j.get() == e; });
    _joints.erase(it);
}

// Must run while both bodies still exist, since a constraint refers to them. A joint not yet made
// has null ends and matches no body.
void PhysicsWorld::DetachJointsOf(const BodyEntry& body) {
    for (auto& j : _joints)
        if (j->own == &body || j->connected == &body) DropJoint(*j);
}

void PhysicsWorld::TryMakeJoints() {
    for (auto& j : _joints)
        if (!j->constraint) MakeJoint(*j);
}

void PhysicsWorld::MakeJoint(JointEntry& e) {
    CharacterJoint& joint = *e.joint;
    RigidBody* ownBody = joint.GetComponent<RigidBody>();
    RigidBody* connectedBody = joint.connectedBody.Get();
    // Not an error: the joint waits, and the TryMakeJoints call that follows a body's entry tries
    // again.
    if (!ownBody || !connectedBody || !ownBody->_entry || !connectedBody->_entry) return;
    BodyEntry& own = *ownBody->_entry;
    BodyEntry& connected = *connectedBody->_entry;
    // Taken once, from the pose at the first making. Measuring again after a rebuild would turn a
    // bent limb's current pose into its rest pose. Both frames are kept in node space, so they
    // stay valid when a body's principal frame changes.
    if (!e.framesKnown) {
        // The joint frame: twist along x, swing about y; the twist range is centred on the frame.
        Transform& node = joint.transform();
        Vector3 x = Normalized(joint.axis);
        if (x == Vector3(0.0f)) x = Vector3(1, 0, 0);
        // Removes the part of the swing axis that lies along x: with x = (1, 0, 0), a swing axis
        // of (1, 1, 0) becomes (0, 1, 0). If nothing is left, a perpendicular is built from the
        // world's y axis, or from its x axis when the twist axis is nearly vertical.
        Vector3 y = joint.swingAxis - x * glm::dot(joint.swingAxis, x);
        y = Normalized(y);
        if (y == Vector3(0.0f))
            y = Normalized(glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
        Vector3 z = glm::cross(x, y);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform jointInNode(basis, ToBt(joint.anchor * node.LossyScale()));
        btTransform ownNode = NodePlacement(node);
        btTransform jointWorld = ownNode * jointInNode;
        // Bullet's twist limit is symmetric, so the connected frame is turned to the middle of the
        // range. Limits of -20 and 70 degrees give a centre of 25 and, further down, a span of 45
        // to either side.
        float centre = glm::radians(0.5f * (joint.lowTwistLimit + joint.highTwistLimit));
        btTransform twistCentre(btQuaternion(btVector3(1, 0, 0), centre));
        e.frameInOwnNode = jointInNode;
        e.frameInConnectedNode = NodePlacement(connectedBody->transform()).inverse() * jointWorld * twistCentre;
        e.framesKnown = true;
    }
    // Bullet measures frames from the centre of mass, so the node-space frames are converted with
    // the current principal frames each time the constraint is made.
    btTransform frameA = connected.principal.inverse() * e.frameInConnectedNode;
    btTransform frameB = own.principal.inverse() * e.frameInOwnNode;
    e.constraint = std::make_unique<btConeTwistConstraint>(*connected.rigid, *own.rigid, frameA, frameB);
    float twist = glm::radians(0.5f * std::max(0.0f, joint.highTwistLimit - joint.lowTwistLimit));
    // Limits bite over their last fifth, which keeps resting limbs from chattering against them.
    // Bullet's first swing span leans the twist axis towards frame y (about z): our swing 2.
    e.constraint->setLimit(glm::radians(std::clamp(joint.swing2Limit, 0.0f, 180.0f)),
                           glm::radians(std::clamp(joint.swing1Limit, 0.0f, 180.0f)), twist, 0.8f);
    // The second argument turns collisions between the linked bodies off, hence the negation.
    _dynamics->addConstraint(e.constraint.get(), !joint.enableCollision);
    e.own = &own;
    e.connected = &connected;
}

void PhysicsWorld::DropJoint(JointEntry& e) {
    if (!e.constraint) return;
    _dynamics->removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.own = nullptr;
    e.connected = nullptr;
}

// Works on live transforms in list order, so a body moved for one joint is seen at its new place
// by the joints after it. The limb is only shifted; its rotation and velocity stay.
void PhysicsWorld::Project() {
    for (auto& j : _joints) {
        JointEntry& e = *j;
        if (!e.constraint || !e.joint->enableProjection || e.own->body->IsKinematic()) continue;
        btTransform a = e.connected->rigid->getWorldTransform() * e.constraint->getAFrame();
        btTransform b = e.own->rigid->getWorldTransform() * e.constraint->getBFrame();
        btVector3 gap = a.getOrigin() - b.getOrigin();
        // With a projection distance of 0.1, a gap of 0.08 is left to the solver, while a gap of
        // 0.3 is closed completely, not just down to 0.1.
        if (gap.length() <= std::max(0.0f, e.joint->projectionDistance)) continue;
        btTransform moved = e.own->rigid->getWorldTransform();
        moved.setOrigin(moved.getOrigin() + gap);
        e.own->rigid->setWorldTransform(moved);
        e.own->rigid->setCenterOfMassTransform(moved);
        e.own->rigid->setInterpolationWorldTransform(moved);
    }
}

} // namespace engine
