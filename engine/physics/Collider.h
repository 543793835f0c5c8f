#pragma once
// The base of every collider: a shape on a scene object, solid or a trigger volume, with a material.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderEntry;

/// A shape that takes part in the simulation while enabled on an active object. It moves with the
/// nearest rigid body on its object or its ancestors; with none it is static and follows its node.
/// A trigger volume reports entering colliders (OnTriggerEnter) instead of pushing them.
class Collider : public Component {
public:
    ~Collider() override;

    /// Whether this collider is a trigger volume.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    /// The surface material (used as given; the default grips at 0.6 and does not bounce).
    const PhysicsMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial& material);

    /// The body this collider moves with, or nullptr for a static collider.
    RigidBody* AttachedRigidBody() const;

    /// The point of this collider nearest to `point` (world space); `point` itself when inside.
    /// A mesh collider answers the nearest point on its surface.
    Vector3 ClosestPoint(Vector3 point) const;

    /// The shape in the node's local space, before the node's scale.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this after a change of their shape settings.
    void ShapeChanged();
    /// Throws a DataError when the shape cannot be simulated (a mesh without triangles).
    virtual void Validate(const ColliderShape& /*shape*/) const {}

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    PhysicsMaterial _material;
    PhysicsWorld* _world = nullptr;
    ColliderEntry* _entry = nullptr;
};

} // namespace engine
