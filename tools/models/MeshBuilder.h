#pragma once
// Builds chunky flat-shaded meshes from simple solids (boxes, prisms and cones, balls), each face
// painted with one palette colour and each vertex built on one bone (a skin can spread its weight
// over the bones around it once the mesh is finished); blend shapes are written as
// moved copies of the finished vertices. Positions sit on a 1/4096 grid, so the bytes never hang on
// the last bit of a sine.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "tools/models/Palette.h"

/// One mesh as the glTF file stores it: flat triangles, a palette picture's coordinates, and when
/// skinned four bones and weights a vertex.
struct MeshData {
    struct Target {
        std::string name;
        std::vector<engine::Vector3> delta;
    };
    std::string name;
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<std::array<std::uint8_t, 4>> joints;
    std::vector<engine::Vector4> weights;
    std::vector<Target> targets;

    bool Skinned() const { return !joints.empty(); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { _mesh.name = std::move(name); }

    /// The colour of the faces added next.
    void SetPaint(Paint p) { _paint = p; }
    /// The bone that moves the vertices added next (-1: the mesh is not skinned).
    void SetBone(int joint) { _bone = joint; }
    /// Prisms added next are cut across into lengths of at most `length` (0: one length), so that a
    /// skin can bend them near a joint.
    void SetSegmentLength(float length) { _segmentLength = length; }
    /// Places the solids added next (composed with the placement already in force) until Pop.
    void Push(const engine::Matrix4& m);
    void Pop();

    /// A box of `size` around `centre`.
    void Box(engine::Vector3 centre, engine::Vector3 size);
    /// A prism from `a` (radius ra) to `b` (radius rb; 0 closes it into a cone) with `sides` faces,
    /// turned `turn` of a side about its axis.
    void Prism(engine::Vector3 a, engine::Vector3 b, float ra, float rb, int sides, float turn = 0.0f);
    /// A faceted ball of `radii` around `centre`, `segments` around and `rings` from pole to pole.
    void Ball(engine::Vector3 centre, engine::Vector3 radii, int segments = 8, int rings = 5);
    /// One triangle facing away from `inside`.
    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 inside);
    /// A four-sided face facing away from `inside`.
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector3 inside);

    /// The box of the vertices from index `first` on, as {lowest, highest}.
    std::pair<engine::Vector3, engine::Vector3> BoxOf(std::size_t first = 0) const;
    /// Stretches the vertices from index `first` on along each axis so that their box is exactly
    /// `lo` to `hi`.
    void FitInto(engine::Vector3 lo, engine::Vector3 hi, std::size_t first = 0);
    /// Adds a blend shape: every vertex moved to `to(position)` at weight 100.
    void AddTarget(const std::string& name, const std::function<engine::Vector3(engine::Vector3)>& to);
    /// The vertices so far (for shapes that depend on them).
    const MeshData& Data() const { return _mesh; }
    /// The finished mesh; normals follow from the snapped positions.
    MeshData Finish();

    /// Snaps a coordinate to the 1/4096 grid.
    static float Snap(float v);
    static engine::Vector3 Snap(engine::Vector3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }

private:
    engine::Vector3 Place(engine::Vector3 p) const;

    MeshData _mesh;
    Paint _paint = Paint::White;
    int _bone = -1;
    float _segmentLength = 0.0f;
    std::vector<engine::Matrix4> _stack{engine::Matrix4(1.0f)};
};
