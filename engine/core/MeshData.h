#pragma once
// Mesh data as the renderer takes it: positions, normals, texture coordinates and triangle indices.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    /// Per vertex: position, unit normal and texture coordinate (u across, v along).
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    /// Three indices into the vertex arrays per triangle, wound clockwise seen from the front.
    std::vector<std::uint32_t> indices;

    /// Number of vertices and of triangles.
    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Empties every array.
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        indices.clear();
    }
};

} // namespace engine
