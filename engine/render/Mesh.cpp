/*
 * Keeps a mesh's per-vertex arrays in step and bumps its version whenever geometry is replaced, so
 * a renderer can compare versions to know when to upload. Positions come first: normals, uv,
 * indices and blend shapes are checked against the current vertex count and rejected with
 * std::invalid_argument on a mismatch. Normals and bounds are not derived by the setters, so a
 * caller that changes positions runs RecalculateNormals and RecalculateBounds afterwards, with the
 * triangles already in place for the normals.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    // Resizing keeps the entries already there and pads only the new ones: going from 4 to 6
    // vertices keeps 4 normals and adds 2 pointing up.
    if (_normals.size() != _vertices.size()) _normals.resize(_vertices.size(), Vector3(0, 1, 0));
    if (_uv.size() != _vertices.size()) _uv.resize(_vertices.size(), Vector2(0.0f));
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (normals.size() != _vertices.size())
        throw std::invalid_argument("mesh " + _name + ": normal count differs from vertex count");
    _normals = std::move(normals);
    MarkChanged();
}

void Mesh::SwapVerticesAndNormals(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) {
    if (normals.size() != vertices.size())
        throw std::invalid_argument("mesh " + _name + ": normal count differs from vertex count");
    // The counts are compared before either swap, so a throw leaves both the mesh and the caller's
    // buffers as they were.
    _vertices.swap(vertices);
    _normals.swap(normals);
    if (_uv.size() != _vertices.size()) _uv.resize(_vertices.size(), Vector2(0.0f));
    MarkChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (uv.size() != _vertices.size())
        throw std::invalid_argument("mesh " + _name + ": uv count differs from vertex count");
    _uv = std::move(uv);
    MarkChanged();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) { SetSubMeshTriangles({std::move(triangles)}); }

void Mesh::SetSubMeshTriangles(const std::vector<std::vector<std::uint32_t>>& lists) {
    _triangles.clear();
    _subMeshes.clear();
    for (const auto& list : lists) {
        if (list.size() % 3 != 0) throw std::invalid_argument("mesh " + _name + ": index count is not a multiple of 3");
        for (std::uint32_t i : list)
            if (i >= _vertices.size()) throw std::invalid_argument("mesh " + _name + ": index beyond the vertices");
        // The start is read before the list is appended, so lists of 6 and 3 indices give the
        // ranges (0, 6) and (6, 3).
        _subMeshes.push_back({static_cast<std::uint32_t>(_triangles.size()), static_cast<std::uint32_t>(list.size())});
        _triangles.insert(_triangles.end(), list.begin(), list.end());
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size(), Vector3(0.0f));
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        Vector3 a = _vertices[_triangles[t]], b = _vertices[_triangles[t + 1]], c = _vertices[_triangles[t + 2]];
        // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out of the front.
        Vector3 face = glm::cross(b - a, c - a);
        // The cross product is as long as twice the triangle's area, so adding it unnormalized
        // lets larger triangles weigh more in a shared vertex's normal.
        for (int k = 0; k < 3; ++k) n[_triangles[t + static_cast<size_t>(k)]] += face;
    }
    for (auto& v : n) v = Normalized(v);
    _normals = std::move(n);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = _vertices.front(), hi = lo;
    for (const Vector3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

int Mesh::GetBlendShapeIndex(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < _blendShapes.size(); ++i)
        if (_blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::AddBlendShape(BlendShape shape) {
    if (shape.deltaVertices.size() != _vertices.size())
        throw std::invalid_argument("mesh " + _name + ": blend shape \"" + shape.name + "\" has a wrong vertex count");
    if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != _vertices.size())
        throw std::invalid_argument("mesh " + _name + ": blend shape \"" + shape.name + "\" has a wrong normal count");
    _blendShapes.push_back(std::move(shape));
    MarkChanged();
}

} // namespace engine
