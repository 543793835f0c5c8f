#pragma once
// A mesh collider: a triangle mesh whose shape can be replaced at run time.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderMesh.h"

namespace engine {

/// A collider made of a mesh's triangles. A concave mesh serves static colliders and kinematic
/// bodies; a dynamic body needs `Convex` (the mesh's convex hull).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const ColliderMesh> mesh, bool convex = false)
        : _mesh(std::move(mesh)), _convex(convex) {}

    /// The mesh held; replacing it rebuilds the shape and releases the old mesh. A mesh without
    /// triangles (or with an index out of range) is refused with a DataError naming the object.
    const std::shared_ptr<const ColliderMesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh);

    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    ColliderShape Shape() const override;

protected:
    void Validate(const ColliderShape& shape) const override;

private:
    std::shared_ptr<const ColliderMesh> _mesh;
    bool _convex = false;
};

} // namespace engine
