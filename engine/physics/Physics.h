#pragma once
// engine/physics: rigid bodies, colliders (box, sphere, capsule, mesh) and trigger volumes,
// physics materials, layers with a collision matrix, character joints with projection, the
// nearest point on a collider, and the trigger and collision reports, over the Bullet library.
// One world per scene load, stepped once per fixed step on the main thread; bodies enter in the
// order they are enabled, so the same inputs give the same run, bit for bit. After each step the
// entries of that step are reported, in creation order, to the components on the objects of both
// colliders: OnTriggerEnter once per entry into a trigger volume, OnCollisionEnter when a
// collision begins.
// It does not do ray casts, soft bodies, cloth, vehicles or per-collider layers inside one body
// (a body's contacts use its own object's layer). No Bullet type appears in its public headers.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

/// World-wide physics settings of the current engine: gravity and the layer collision matrix.
class Physics {
public:
    /// Gravity in units per second squared (0, -9.81, 0 by default).
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    /// Whether colliders on layers `a` and `b` (0..31) pass through each other.
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// The same by layer name; an unknown name throws std::invalid_argument naming it.
    static void IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);
};

} // namespace engine
