/*
 * Turns the sampled vertices of a path into a slab mesh and hands it to the mesh holder. Awake
 * subscribes to the path on the same object, and a notified change reaches OnPathChanged, which
 * goes on to Rebuild only when the path's version differs from the one last built. BuildMesh does
 * the geometry and changes no member, so it works from the path it is given and the current
 * settings.
 */
#include "engine/path/RoadMeshGenerator.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RoadMeshGenerator::Awake() {
    _path = GetComponent<BezierPath>();
    if (_path) _listener = _path->AddChangeListener([this] { OnPathChanged(); });
    // A generator added before its holder is set builds on the first change after that.
    if (meshHolder) OnPathChanged();
}

void RoadMeshGenerator::OnDestroy() {
    if (_path) _path->RemoveChangeListener(_listener);
}

void RoadMeshGenerator::OnPathChanged() {
    if (!_path) _path = GetComponent<BezierPath>();
    // A new path counts from 0 while _builtVersion starts at all ones, so the first call that
    // finds a path builds. Width, thickness and tiling do not touch the version; after changing
    // them, call Rebuild directly.
    if (!_path || _builtVersion == _path->Version()) return;
    Rebuild();
}

void RoadMeshGenerator::Rebuild() {
    if (!_path) _path = GetComponent<BezierPath>();
    if (!_path) throw DataError(gameObject().Name(), "RoadMeshGenerator", "has no BezierPath beside it");
    if (!meshHolder) throw DataError(gameObject().Name(), "RoadMeshGenerator.meshHolder", "is not set");
    meshHolder->SetMesh(BuildMesh(*_path));
    // Recorded last, so a throw above keeps the old version and the next change tries again.
    _builtVersion = _path->Version();
}

MeshData RoadMeshGenerator::BuildMesh(const BezierPath& path) const {
    const VertexPath& v = path.Vertices();
    const Transform& t = path.transform();
    const Vector3 origin = t.Position();
    const float half = std::max(roadWidth, 0.0f) * 0.5f;
    const float depth = std::max(thickness, 0.0f);
    const int n = v.VertexCount();

    MeshData m;
    auto add = [&](Vector3 p, Vector3 normal, Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    };
    // A quad a-b-c-d whose front faces along cross(b - a, c - a): triangles (a, b, c) and (c, b, d).
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
    };

    struct Section {
        Vector3 center, right, up, forward;
        float vCoord;
    };
    std::vector<Section> sections;
    sections.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vector3 forward = Normalized(t.TransformDirection(v.Tangent(i)));
        Vector3 up = Normalized(t.TransformDirection(v.Up(i)));
        Vector3 right = Normalized(glm::cross(up, forward));
        // Scales local arc length to world units, so tiling counts repeats per world unit: with
        // local length 10 and world length 20, a vertex at local distance 3 gets 6.
        float distance = v.Distance(i) * (v.Length() > 0.0f ? path.Length() / v.Length() : 1.0f);
        sections.push_back({t.TransformPoint(v.Point(i)) - origin, right, up, forward, distance * textureTiling});
    }

    // Top face, then the two sides and the bottom when the slab has depth.
    const int faces = depth > 0.0f ? 4 : 1;
    // Each face adds its own vertices, because faces that meet at an edge share positions but need
    // different normals. The order of a and b matters: with it, the winding laid by quad fronts
    // along the face's normal. Swapping them would turn the face inside out.
    for (int face = 0; face < faces; ++face) {
        std::vector<std::uint32_t> first, second;
        for (int i = 0; i < n; ++i) {
            const Section& s = sections[static_cast<size_t>(i)];
            Vector3 topL = s.center - s.right * half, topR = s.center + s.right * half;
            Vector3 down = -s.up * depth;
            Vector3 a, b, normal;
            switch (face) {
            case 0:
                a = topL, b = topR, normal = s.up;
                break;
            case 1:
                a = topL + down, b = topL, normal = -s.right;
                break;
            case 2:
                a = topR, b = topR + down, normal = s.right;
                break;
            default:
                a = topR + down, b = topL + down, normal = -s.up;
                break;
            }
            first.push_back(add(a, normal, {0.0f, s.vCoord}));
            second.push_back(add(b, normal, {1.0f, s.vCoord}));
        }
        // Joins neighbouring sections, so 3 sections give 2 quads per face and a single section
        // gives none.
        for (int i = 0; i + 1 < n; ++i)
            quad(first[static_cast<size_t>(i)], first[static_cast<size_t>(i) + 1], second[static_cast<size_t>(i)],
                 second[static_cast<size_t>(i) + 1]);
    }

    // End caps close the slab at both ends.
    if (depth > 0.0f && n >= 2) {
        for (int end = 0; end < 2; ++end) {
            const Section& s = sections[end == 0 ? 0 : static_cast<size_t>(n - 1)];
            Vector3 normal = end == 0 ? -s.forward : s.forward;
            Vector3 topL = s.center - s.right * half, topR = s.center + s.right * half, down = -s.up * depth;
            std::uint32_t tl = add(topL, normal, {0, 1}), tr = add(topR, normal, {1, 1});
            std::uint32_t bl = add(topL + down, normal, {0, 0}), br = add(topR + down, normal, {1, 0});
            // The two caps start from opposite sides so that their fronts face away from each
            // other, backward at the start and forward at the end.
            if (end == 0) quad(bl, tl, br, tr);
            else quad(br, tr, bl, tl);
        }
    }
    return m;
}

} // namespace engine
