#pragma once
// The geometry of one collider as a plain description, read by the simulation and by ClosestPoint.
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ColliderMesh.h"

namespace engine {

/// One collider's shape in its node's local space, before the node's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    /// Offset of the shape's centre from the node (box, sphere, capsule).
    Vector3 center{0.0f};
    /// Box edge lengths.
    Vector3 size{1.0f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule length end to end, caps included.
    float height = 2.0f;
    /// Capsule axis: 0 x, 1 y, 2 z.
    int direction = 1;
    /// Mesh triangles, and whether the mesh is used as its convex hull.
    std::shared_ptr<const ColliderMesh> mesh;
    bool convex = false;
};

} // namespace engine
