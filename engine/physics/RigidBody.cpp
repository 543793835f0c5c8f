/*
 * Keeps a body's settings and velocities on the component and forwards them to the simulation
 * while `_entry` is set. Without an entry, setters only store, and getters answer from the stored
 * velocities or the node. With one, velocity and pose come from the Bullet body. Mass and
 * kinematic changes go through RebuildBody, the other settings through ApplyBodySettings. OnEnable
 * and OnDisable ask the world to add and remove the body.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() {
    if (_world) _world->RemoveBody(*this, true);
}

void RigidBody::OnEnable() { PhysicsModule::Of(Engine::Current()).World().AddBody(*this); }

void RigidBody::OnDisable() {
    if (_world) _world->RemoveBody(*this, false);
}

void RigidBody::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero,
    // negatives and infinity. Throwing before the assignment keeps the old mass.
    if (!(mass > 0.0f && std::isfinite(mass)))
        throw DataError(gameObject().Name() + ": RigidBody", "mass",
                        "the mass must be above 0, not " + std::to_string(mass));
    _mass = mass;
    if (_entry) _world->RebuildBody(*_entry);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    // The constructor stores its mass unchecked, so a kinematic body may hold 0. RigidBody(0,
    // true) followed by SetKinematic(false) throws here, before the flag changes, and stays
    // kinematic.
    if (!kinematic && !(_mass > 0.0f))
        throw DataError(gameObject().Name() + ": RigidBody", "mass", "a dynamic body needs a mass above 0");
    _isKinematic = kinematic;
    if (_entry) _world->RebuildBody(*_entry);
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detectionMode = mode;
    if (_entry) _world->ApplyBodySettings(*_entry);
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_entry) _world->ApplyBodySettings(*_entry);
}

void RigidBody::SetDrag(float drag) {
    _drag = drag;
    if (_entry) _world->ApplyBodySettings(*_entry);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    if (_entry) _world->ApplyBodySettings(*_entry);
}

void RigidBody::SetSleepThreshold(float threshold) {
    // A negative threshold becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    _sleepThreshold = std::max(0.0f, threshold);
    if (_entry) _world->ApplyBodySettings(*_entry);
}

Vector3 RigidBody::Velocity() const { return _entry ? FromBt(_entry->rigid->getLinearVelocity()) : _velocity; }

void RigidBody::SetVelocity(Vector3 velocity) {
    if (!_entry) {
        _velocity = velocity;
        return;
    }
    // In the simulation a kinematic body's velocity comes from its node's moves, so a set value is
    // ignored.
    if (_isKinematic) return;
    _entry->rigid->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
    _entry->rigid->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    return _entry ? FromBt(_entry->rigid->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
    if (!_entry) {
        _angularVelocity = velocity;
        return;
    }
    if (_isKinematic) return;
    _entry->rigid->setAngularVelocity(ToBt(velocity));
    _entry->rigid->activate(true);
}

Vector3 RigidBody::Position() const {
    if (!_entry) return transform().Position();
    // The Bullet transform is the node's placement times `principal`, so multiplying by the
    // inverse gives the node's placement back. With an unrotated `principal` offset of (0, 1, 0),
    // a body at (5, 3, 0) gives (5, 2, 0).
    return FromBt((_entry->rigid->getWorldTransform() * _entry->principal.inverse()).getOrigin());
}

void RigidBody::SetPosition(Vector3 position) {
    // The node must move first, since the teleport brings the body to wherever the node is.
    transform().SetPosition(position);
    if (_entry) _world->TeleportToNode(*_entry);
}

Quaternion RigidBody::Rotation() const {
    if (!_entry) return transform().Rotation();
    return glm::normalize(FromBt((_entry->rigid->getWorldTransform() * _entry->principal.inverse()).getRotation()));
}

void RigidBody::SetRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    if (_entry) _world->TeleportToNode(*_entry);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    return _entry ? FromBt(_entry->rigid->getCenterOfMassPosition()) : transform().Position();
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    if (!_entry) {
        // Only the at-once modes can be kept as a velocity: an impulse of 6 on mass 2 adds 3.
        // Force and Acceleration need a step to act over, so they leave nothing behind here.
        if (mode == ForceMode::Impulse) _velocity += force / _mass;
        if (mode == ForceMode::VelocityChange) _velocity += force;
        return;
    }
    btRigidBody& r = *_entry->rigid;
    switch (mode) {
    case ForceMode::Force:
        r.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying by it first makes the mass cancel
        // out.
        r.applyCentralForce(ToBt(force * _mass));
        break;
    case ForceMode::Impulse:
        r.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        r.setLinearVelocity(r.getLinearVelocity() + ToBt(force));
        break;
    }
    r.activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    // Unlike AddForce, nothing is stored outside the simulation, whatever the mode.
    if (_isKinematic || !_entry) return;
    btRigidBody& r = *_entry->rigid;
    // Bullet keeps the inverse world inertia. Inverting it gives the tensor that turns an angular
    // acceleration into the torque producing it.
    btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force:
        r.applyTorque(ToBt(torque));
        break;
    case ForceMode::Acceleration:
        r.applyTorque(inertia * ToBt(torque));
        break;
    case ForceMode::Impulse:
        r.applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        r.setAngularVelocity(r.getAngularVelocity() + ToBt(torque));
        break;
    }
    r.activate(true);
}

bool RigidBody::IsSleeping() const { return _entry && !_entry->rigid->isActive(); }

void RigidBody::WakeUp() {
    if (_entry) _entry->rigid->activate(true);
}

} // namespace engine
