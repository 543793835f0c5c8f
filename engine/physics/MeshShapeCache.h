#pragma once
// Private to engine/physics: the Bullet shapes of the meshes built lately, found again by their exact
// triangles and scale. A collider re-baked to a mesh it had before (a soft bed whose blend shapes pass
// through the same weights throw after throw) then skips the rebuild of its triangle tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BuiltShape.h"

namespace engine {

class MeshShapeCache {
public:
    /// BuiltShape::Build, sharing the shape of an earlier call with the same triangles, convex flag,
    /// centre and scale (compared bit for bit); other kinds of shape, and large meshes, are built afresh.
    BuiltShape Build(const ColliderShape& shape, Vector3 scale);

private:
    struct Entry {
        std::uint64_t hash;
        // A copy: the collider's own mesh is released when it is replaced.
        ColliderMesh mesh;
        bool convex;
        Vector3 center;
        Vector3 scale;
        BuiltShape built;
        std::uint64_t lastUse;
    };

    static std::uint64_t HashOf(const ColliderMesh& mesh);

    // Small, and searched from the front; the least recently used entry goes when it is full. A mesh
    // past kMaxVertices is built once anyway (level geometry), so it is not worth a copy.
    static constexpr std::size_t kCapacity = 64;
    static constexpr std::size_t kMaxVertices = 4096;
    std::vector<Entry> _entries;
    std::uint64_t _uses = 0;
};

} // namespace engine
