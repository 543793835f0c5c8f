/*
 * Reuses built mesh shapes by looking for an entry with identical input. The hash narrows the
 * search, a full comparison confirms the match, and a use counter picks the entry to replace once
 * the cache is full.
 */
#include "engine/physics/MeshShapeCache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace engine {

namespace {

template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty test keeps memcmp away from the possibly null data() of an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN matches the same NaN.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

bool SameMesh(const ColliderMesh& a, const ColliderMesh& b) {
    return SameBytes(a.vertices, b.vertices) && SameBytes(a.triangles, b.triangles);
}

} // namespace

std::uint64_t MeshShapeCache::HashOf(const ColliderMesh& mesh) {
    auto bytes = [](const auto& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
    };
    std::uint64_t h = std::hash<std::string_view>{}(bytes(mesh.vertices));
    return h * 1099511628211ull ^ std::hash<std::string_view>{}(bytes(mesh.triangles));
}

BuiltShape MeshShapeCache::Build(const ColliderShape& shape, Vector3 scale) {
    if (shape.kind != ColliderShape::Kind::Mesh || !shape.mesh || shape.mesh->vertices.size() > kMaxVertices)
        return BuiltShape::Build(shape, scale);
    // Serves as the clock for `lastUse`; it advances on hits and misses alike.
    ++_uses;
    const std::uint64_t hash = HashOf(*shape.mesh);
    for (Entry& e : _entries) {
        // Cheap tests run first, and equal hashes still need SameMesh because different meshes can
        // collide.
        if (e.hash != hash || e.convex != shape.convex || !SameBits(e.center, shape.center) ||
            !SameBits(e.scale, scale) || !SameMesh(e.mesh, *shape.mesh))
            continue;
        e.lastUse = _uses;
        return e.built;
    }
    BuiltShape built = BuiltShape::Build(shape, scale);
    Entry entry{hash, *shape.mesh, shape.convex, shape.center, scale, built, _uses};
    if (_entries.size() < kCapacity) {
        _entries.push_back(std::move(entry));
    } else {
        // With last uses 7, 3 and 9, the entry marked 3 is overwritten.
        auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        *oldest = std::move(entry);
    }
    return built;
}

} // namespace engine
