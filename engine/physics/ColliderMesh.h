#pragma once
// The triangles a mesh collider is made of, in the collider node's local space.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A triangle soup: `triangles` holds three vertex indices per triangle.
struct ColliderMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;

    /// Number of whole triangles.
    std::size_t TriangleCount() const { return triangles.size() / 3; }
};

} // namespace engine
