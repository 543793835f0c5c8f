#pragma once
// Private to engine/physics: a collider's Bullet shape (box, sphere, capsule, convex hull or triangle
// mesh) built from its shape description and world scale, with the storage the shape points into.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

/// A Bullet shape that owns the storage it points into.
struct BuiltShape {
    /// Only read once built, so colliders of the same triangles and scale may share one.
    std::shared_ptr<btCollisionShape> shape;
    /// Volume in cubic units (0 for a concave mesh), for the mass split of a compound body.
    float volume = 0.0f;
    /// The radius of the largest sphere inside, for the continuous sweep.
    float innerRadius = 0.0f;
    /// Centre offset in the node frame, scale applied.
    btTransform offset = btTransform::getIdentity();

    /// The shape of `shape` with the node's world scale `scale` applied.
    static BuiltShape Build(const ColliderShape& shape, Vector3 scale);
};

} // namespace engine
