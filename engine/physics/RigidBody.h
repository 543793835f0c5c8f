#pragma once
// A rigid body: gives its object mass, velocity and a place in the simulation.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

/// How a body looks for contacts: once per step, or ahead along its motion so it cannot tunnel.
enum class CollisionDetectionMode { Discrete, ContinuousSpeculative };

/// How AddForce reads its vector.
enum class ForceMode {
    Force,         ///< mass x units / s^2, over the step
    Acceleration,  ///< units / s^2, over the step, mass ignored
    Impulse,       ///< mass x units / s, at once
    VelocityChange ///< units / s, at once, mass ignored
};

/// A body simulated while enabled on an active object. Its shape is made of the colliders on its
/// object and on descendants that have no body of their own. A dynamic body moves its scene node;
/// a kinematic body follows its scene node and pushes and carries what it touches. Settings made
/// before the body enters the simulation are kept and applied when it does.
class RigidBody : public Component {
public:
    RigidBody() = default;
    explicit RigidBody(float mass, bool kinematic = false) : _mass(mass), _isKinematic(kinematic) {}
    ~RigidBody() override;

    /// Mass in kilograms, above 0 (a dynamic body without mass is refused with a DataError).
    float Mass() const { return _mass; }
    void SetMass(float mass);

    /// A kinematic body is moved by its node, not by forces.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    CollisionDetectionMode DetectionMode() const { return _detectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Whether gravity pulls this body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    /// Linear and angular damping, 1/s (0 and 0.05 by default).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);

    /// Velocity of the centre of mass, units per second.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Angular velocity, radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    /// The body's position and rotation (its node's placement in the simulation).
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    /// The centre of mass in world space.
    Vector3 WorldCenterOfMass() const;

    /// Adds a force or an impulse through the centre of mass (see ForceMode).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (mass x radians / s^2 about each world axis) or an angular impulse.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// Mass-normalised kinetic energy (units^2 / s^2) below which the body comes to rest after
    /// 0.4 s; 0.005 by default.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    /// Whether the simulation has put the body to rest.
    bool IsSleeping() const;
    /// Wakes the body up.
    void WakeUp();

    /// Whether the body is in the simulation now.
    bool InSimulation() const { return _entry != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float _mass = 1.0f;
    bool _isKinematic = false;
    CollisionDetectionMode _detectionMode = CollisionDetectionMode::Discrete;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = 0.005f;
    // Kept while outside the simulation, applied on entry.
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    PhysicsWorld* _world = nullptr;
    BodyEntry* _entry = nullptr;
};

} // namespace engine
