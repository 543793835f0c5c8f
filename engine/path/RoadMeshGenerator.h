#pragma once
// Lays a road's surface along the Bezier path on the same object into a mesh holder: a slab
// `roadWidth` wide and `thickness` deep following the path's vertices, rebuilt when the path changes.
// The vertices are in world orientation relative to the path's world position, so a holder with no
// rotation placed at the path's position (or beside it, for a lane) shows the road along the path.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/MeshHolder.h"
#include "engine/core/Weak.h"
#include "engine/path/BezierPath.h"

namespace engine {

class RoadMeshGenerator : public Component {
public:
    /// Where the mesh goes.
    Weak<MeshHolder> meshHolder;
    /// Full width of the surface, world units (> 0).
    float roadWidth = 1.0f;
    /// Depth of the slab below the surface, world units (>= 0; 0 lays the top face only).
    float thickness = 0.15f;
    /// Texture repeats per world unit along the road.
    float textureTiling = 1.0f;

    void Awake() override;
    void OnDestroy() override;
    /// The path changed: rebuild unless the mesh already shows this version of it.
    void OnPathChanged();
    /// Rebuilds now.
    void Rebuild();
    /// The mesh of `path` as this generator lays it.
    MeshData BuildMesh(const BezierPath& path) const;

private:
    Weak<BezierPath> _path;
    int _listener = 0;
    std::uint64_t _builtVersion = ~std::uint64_t(0);
};

} // namespace engine
