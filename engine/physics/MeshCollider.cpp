/*
 * Supplies a triangle mesh as a collider shape and checks that it can be simulated. Both setters
 * end in ShapeChanged, which has the world take up the new settings if the collider is in one.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
    // Checked before the swap, so a bad mesh leaves the old shape in place.
    ColliderShape s = Shape();
    // The candidate keeps the current convex flag, so the new mesh is checked against the rules
    // for that mode.
    s.mesh = mesh;
    Validate(s);
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == _convex) return;
    _convex = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = _mesh;
    s.convex = _convex;
    return s;
}

void MeshCollider::Validate(const ColliderShape& shape) const {
    const std::string where = gameObject().Name() + ": MeshCollider";
    // Must come first, as the checks below dereference the mesh.
    if (!shape.mesh || shape.mesh->TriangleCount() == 0) throw DataError(where, "mesh", "the mesh has no triangles");
    const ColliderMesh& m = *shape.mesh;
    // With 8 vertices, index 7 passes and index 8 throws.
    for (std::uint32_t index : m.triangles)
        if (index >= m.vertices.size())
            throw DataError(where, "mesh",
                            "triangle index " + std::to_string(index) + " is past the " +
                                std::to_string(m.vertices.size()) + " vertices");
    for (const Vector3& v : m.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw DataError(where, "mesh", "a vertex is not a finite number");
    // Fewer than four points cannot enclose a volume, so they have no solid hull.
    if (shape.convex && m.vertices.size() < 4)
        throw DataError(where, "mesh", "a convex mesh needs at least 4 vertices");
}

} // namespace engine
