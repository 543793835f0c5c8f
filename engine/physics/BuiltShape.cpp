/*
 * Builds a Bullet shape from a collider description and a world scale, along with its volume,
 * inner radius and centre offset. The scale goes straight into the dimensions and points, so
 * nothing is left to scale on the Bullet shape. Boxes, spheres and capsules use its absolute value
 * and are held above a tiny minimum size, while the centre and mesh points keep its sign and so
 * follow a mirrored node.
 */
#include "engine/physics/BuiltShape.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderMesh.h"

namespace engine {

namespace {

// A triangle mesh's tree and the arrays it reads, kept alive together by the shape's owners.
struct TriangleMesh {
    // Order matters: members are destroyed last to first, so the tree goes before the arrays it
    // reads, and those before the vectors they point into.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

} // namespace

BuiltShape BuiltShape::Build(const ColliderShape& s, Vector3 scale) {
    BuiltShape b;
    Vector3 a = glm::abs(scale);
    b.offset.setOrigin(ToBt(s.center * scale));
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 half = glm::abs(s.size) * a * 0.5f;
        // Keeps a flat box, such as one with a zero edge, from losing its thickness entirely.
        half = glm::max(half, Vector3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        float smallest = std::min({half.x, half.y, half.z});
        // Bullet counts a box's margin inside its half extents, so it must stay below the smallest
        // one: a half extent of 0.05 gets 0.01, and from 0.1 upward the cap of 0.02 holds.
        box->setMargin(std::min(0.02f, smallest * 0.2f));
        b.volume = 8.0f * half.x * half.y * half.z;
        b.innerRadius = smallest;
        b.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2,
        // 1) becomes 1.
        float r = std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), 1e-4f);
        b.shape = std::make_unique<btSphereShape>(r);
        b.volume = 4.0f / 3.0f * SIMD_PI * r * r * r;
        b.innerRadius = r;
        break;
    }
    case ColliderShape::Kind::Capsule: {
        int d = std::clamp(s.direction, 0, 2);
        // The radius follows the larger scale of the two axes across the capsule, the height the
        // scale along it.
        float across = d == 0 ? std::max(a.y, a.z) : d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float r = std::max(std::abs(s.radius) * across, 1e-4f);
        float h = std::max(std::abs(s.height) * a[d], 2.0f * r);
        // Bullet takes the length between the cap centres: height 2 with radius 0.5 gives 1. A
        // height under two radii was raised above, so this never goes negative.
        float cylinder = h - 2.0f * r;
        if (d == 0) b.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (d == 1) b.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else b.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        b.volume = SIMD_PI * r * r * cylinder + 4.0f / 3.0f * SIMD_PI * r * r * r;
        b.innerRadius = r;
        break;
    }
    case ColliderShape::Kind::Mesh: {
        const ColliderMesh& m = *s.mesh;
        auto mesh = std::make_shared<TriangleMesh>();
        std::vector<btScalar>& vertices = mesh->vertices;
        vertices.reserve(m.vertices.size() * 3);
        Vector3 lo(1e30f), hi(-1e30f);
        for (const Vector3& v : m.vertices) {
            Vector3 w = v * scale;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            vertices.push_back(w.x);
            vertices.push_back(w.y);
            vertices.push_back(w.z);
        }
        if (s.convex) {
            // The hull keeps its own copy of the points.
            auto hull = std::make_unique<btConvexHullShape>(vertices.data(), static_cast<int>(m.vertices.size()),
                                                            static_cast<int>(3 * sizeof(btScalar)));
            hull->optimizeConvexHull();
            // The margin lies outside the hull: keep it thin so bodies rest where their mesh says.
            hull->setMargin(0.004f);
            Vector3 e = hi - lo;
            // Volume and radius come from the bounding box of the scaled points: edges 2, 1 and 4
            // give 8 and 0.5.
            b.volume = e.x * e.y * e.z;
            b.innerRadius = 0.5f * std::min({e.x, e.y, e.z});
            b.shape = std::move(hull);
        } else {
            mesh->indices.assign(m.triangles.begin(), m.triangles.begin() + static_cast<long>(m.TriangleCount() * 3));
            // Bullet stores these pointers without copying the data, so both vectors must keep
            // their size from here on.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(m.TriangleCount());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(m.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            mesh->arrays.addIndexedMesh(part, PHY_INTEGER);
            mesh->shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->arrays, true);
            mesh->shape->setMargin(0.01f);
            // Points at the Bullet shape but shares ownership of the whole TriangleMesh, so the
            // arrays live as long as any holder of the shape. Volume and inner radius stay 0 here.
            b.shape = std::shared_ptr<btCollisionShape>(mesh, mesh->shape.get());
        }
        break;
    }
    }
    return b;
}

} // namespace engine
