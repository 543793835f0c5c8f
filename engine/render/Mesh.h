#pragma once
// Geometry shared by renderers: vertices, normals, texture coordinates, triangles split into
// sub-meshes (one per material), bone weights with bind poses, and blend shapes (named morph targets).
// Triangles are clockwise seen from the front (the left-handed convention).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/render/Bounds.h"

namespace engine {

/// Up to four bones that move one vertex, with weights summing to 1.
struct BoneWeight {
    std::array<std::uint16_t, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

/// A named morph target: per-vertex offsets reached at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals; // empty: normals do not change
};

/// A range of the triangle index list drawn with one material.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    /// The mesh's name, for messages and lookups.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// Per-vertex positions, normals and texture coordinates (v = 0 at the picture's top), in the
    /// mesh's own space; the triangle indices of every sub-mesh, one after another.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UV() const { return _uv; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }

    /// Replaces the vertex positions (normals and uv are resized to match when their sizes differ).
    void SetVertices(std::vector<Vector3> vertices);
    /// Replaces the normals or the texture coordinates; the count must match the vertices.
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    /// Replaces positions and normals (of equal count) by trading buffers: the caller gets the old
    /// ones back to fill again, so a pose redrawn every frame allocates nothing.
    void SwapVerticesAndNormals(std::vector<Vector3>& vertices, std::vector<Vector3>& normals);
    /// Replaces the triangle indices as one sub-mesh.
    void SetTriangles(std::vector<std::uint32_t> triangles);
    /// Replaces the triangle indices with several sub-meshes, one list each.
    void SetSubMeshTriangles(const std::vector<std::vector<std::uint32_t>>& lists);
    /// Normals averaged from the triangles around each vertex.
    void RecalculateNormals();
    /// The bounds of the vertices, in the mesh's own space.
    void RecalculateBounds();
    /// The box around the vertices, as last recalculated or set.
    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& b) { _bounds = b; }

    /// Skinning data: one weight record per vertex, and one bind pose (world-to-bone at bind time) per bone.
    const std::vector<BoneWeight>& BoneWeights() const { return _boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> weights) { _boneWeights = std::move(weights); }
    const std::vector<Matrix4>& Bindposes() const { return _bindposes; }
    void SetBindposes(std::vector<Matrix4> bindposes) { _bindposes = std::move(bindposes); }

    /// Blend shapes, by index.
    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    /// The index of the blend shape of this name, -1 when the mesh has none.
    int GetBlendShapeIndex(const std::string& name) const;
    /// The name of blend shape `index` (0..count-1).
    const std::string& GetBlendShapeName(int index) const { return _blendShapes.at(static_cast<size_t>(index)).name; }
    const std::vector<BlendShape>& BlendShapes() const { return _blendShapes; }
    /// Adds a blend shape; its deltas must match the vertex count.
    void AddBlendShape(BlendShape shape);

    /// Bumped by every change, so the renderer knows when to upload again.
    std::uint64_t Version() const { return _version; }
    /// A hint that the mesh changes most frames (skinned poses).
    bool IsDynamic() const { return _dynamic; }
    void MarkDynamic() { _dynamic = true; }
    /// Tells the renderer the data changed (the setters do it themselves).
    void MarkChanged() { ++_version; }

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _triangles;
    std::vector<SubMesh> _subMeshes;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4> _bindposes;
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds;
    std::uint64_t _version = 1;
    bool _dynamic = false;
};

} // namespace engine
