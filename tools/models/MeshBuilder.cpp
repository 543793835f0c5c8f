/*
 * Turns boxes, prisms, cones and balls into a flat list of separately coloured triangles. The
 * solids reduce to Triangle, partly by way of Quad, and it places, snaps and orients the corners
 * before storing them with the paint and bone then in force. Corners are stored anew for each
 * triangle, so each face keeps its own normal. FitInto and AddTarget work on the stored vertices,
 * so call them after the solids they concern, stretching first; Finish derives the normals last.
 */
#include "tools/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>

using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
constexpr float kPi = 3.14159265358979f;
}

float MeshBuilder::Snap(float v) { return std::round(v * 4096.0f) / 4096.0f; }

// The new matrix acts on points first, then the placements already on the stack.
void MeshBuilder::Push(const Matrix4& m) { _stack.push_back(_stack.back() * m); }

void MeshBuilder::Pop() {
    // The identity at the bottom stays, since Place reads the top without checking.
    if (_stack.size() > 1) _stack.pop_back();
}

Vector3 MeshBuilder::Place(Vector3 p) const { return Vector3(_stack.back() * Vector4(p, 1.0f)); }

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    a = Snap(Place(a)), b = Snap(Place(b)), c = Snap(Place(c));
    // The inner point takes the same placement as the corners, so faces point outwards even under
    // a mirroring matrix.
    inside = Place(inside);
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) return; // a sliver adds nothing
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    auto base = static_cast<std::uint32_t>(_mesh.positions.size());
    for (Vector3 p : {a, b, c}) {
        _mesh.positions.push_back(p);
        _mesh.uvs.push_back(Palette::UvOf(_paint));
        // Joints run parallel to positions only if the bone is set before the first vertex and
        // stays set.
        if (_bone >= 0) {
            _mesh.joints.push_back({static_cast<std::uint8_t>(_bone), 0, 0, 0});
            _mesh.weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    for (std::uint32_t k = 0; k < 3; ++k) _mesh.indices.push_back(base + k);
}

// Corners must follow the outline, as the split runs from a to c. If two neighbours coincide, one
// half vanishes and the other remains.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
}

void MeshBuilder::Box(Vector3 centre, Vector3 size) {
    Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index choose the high x, y and z side: corner 5 is +x, -y, +z.
    auto corner = [&](int i) {
        return centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) Quad(corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]), centre);
}

void MeshBuilder::Prism(Vector3 a, Vector3 b, float ra, float rb, int sides, float turn) {
    Vector3 axis = glm::normalize(b - a);
    Vector3 ref = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 u = glm::normalize(glm::cross(axis, ref));
    Vector3 v = glm::cross(axis, u);
    // Weighted towards the wider end. The 0.001 keeps a cone's inner point off its base, where the
    // base's facing could not be told: radii 0.05 and 0 put it about 2% of the way to b.
    Vector3 inside = (a * (ra + 0.001f) + b * (rb + 0.001f)) / (ra + rb + 0.002f);
    auto ring = [&](Vector3 c, float r, int i) {
        // With 8 sides, a turn of 0.5 starts the ring at 22.5 degrees.
        float t = (static_cast<float>(i) + turn) / static_cast<float>(sides) * 2.0f * kPi;
        return c + (u * std::cos(t) + v * std::sin(t)) * r;
    };
    int lengths = 1;
    // Rounds up: 0.11 long with a limit of 0.025 gives 5 lengths.
    if (_segmentLength > 0.0f) lengths = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / _segmentLength)));
    for (int i = 0; i < sides; ++i) {
        for (int k = 0; k < lengths; ++k) {
            float f0 = static_cast<float>(k) / static_cast<float>(lengths);
            float f1 = static_cast<float>(k + 1) / static_cast<float>(lengths);
            Vector3 c0 = glm::mix(a, b, f0), c1 = glm::mix(a, b, f1);
            float r0 = glm::mix(ra, rb, f0), r1 = glm::mix(ra, rb, f1);
            Vector3 p0 = ring(c0, r0, i), p1 = ring(c0, r0, i + 1);
            if (k + 1 == lengths && rb <= 0.0f) Triangle(p0, p1, b, inside);
            else Quad(p0, p1, ring(c1, r1, i + 1), ring(c1, r1, i), inside);
        }
        if (ra > 0.0f) Triangle(a, ring(a, ra, i), ring(a, ra, i + 1), inside);
        if (rb > 0.0f) Triangle(b, ring(b, rb, i), ring(b, rb, i + 1), inside);
    }
}

void MeshBuilder::Ball(Vector3 centre, Vector3 radii, int segments, int rings) {
    auto at = [&](int s, int r) {
        float theta = static_cast<float>(r) / static_cast<float>(rings) * kPi;
        // Odd rings shift by half a segment, staggering the facets.
        float phi =
            (static_cast<float>(s) + 0.5f * static_cast<float>(r % 2)) / static_cast<float>(segments) * 2.0f * kPi;
        return centre +
               radii * Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            if (r == 0) Triangle(at(s, 0), at(s, 1), at(s + 1, 1), centre);
            else if (r == rings - 1) Triangle(at(s, r), at(s + 1, r), at(s, r + 1), centre);
            else Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1), centre);
        }
}

std::pair<Vector3, Vector3> MeshBuilder::BoxOf(std::size_t first) const {
    if (first >= _mesh.positions.size()) return {Vector3(0.0f), Vector3(0.0f)};
    Vector3 lo = _mesh.positions[first], hi = lo;
    for (std::size_t i = first; i < _mesh.positions.size(); ++i)
        lo = glm::min(lo, _mesh.positions[i]), hi = glm::max(hi, _mesh.positions[i]);
    return {lo, hi};
}

void MeshBuilder::FitInto(Vector3 lo, Vector3 hi, std::size_t first) {
    auto [from, to] = BoxOf(first);
    for (std::size_t i = first; i < _mesh.positions.size(); ++i) {
        Vector3& p = _mesh.positions[i];
        // A flat axis has no offset to scale, so the floor avoids 0/0 and its vertices land on lo.
        p = Snap(lo + (p - from) * (hi - lo) / glm::max(to - from, Vector3(1e-6f)));
    }
}

void MeshBuilder::AddTarget(const std::string& name, const std::function<Vector3(Vector3)>& to) {
    MeshData::Target t;
    t.name = name;
    // Subtracting after snapping keeps the moved vertex on the grid too.
    for (Vector3 p : _mesh.positions) t.delta.push_back(Snap(to(p)) - p);
    _mesh.targets.push_back(std::move(t));
}

MeshData MeshBuilder::Finish() {
    // Clearing first lets Finish run again after more solids are added.
    _mesh.normals.clear();
    for (std::size_t i = 0; i + 2 < _mesh.indices.size(); i += 3) {
        Vector3 a = _mesh.positions[_mesh.indices[i]], b = _mesh.positions[_mesh.indices[i + 1]],
                c = _mesh.positions[_mesh.indices[i + 2]];
        Vector3 n = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) _mesh.normals.push_back(n);
    }
    return _mesh;
}
