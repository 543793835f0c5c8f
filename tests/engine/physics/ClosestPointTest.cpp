// The nearest point on a collider to a world point, the point itself when inside.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Places a box, a capsule, a sphere and a flat mesh in a scene and compares ClosestPoint with
// answers worked out by hand. Each test keeps the pointers its LoadScene callback fills, then
// queries them in world space. Outside points must land on the surface; inside points must come
// back unchanged.
class ClosestPointTest : public testing_support::EngineFixture {};

// The slack of 1e-4 per axis absorbs rounding from the rotated and scaled poses.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ClosestPointTest, OnABoxAndACapsule) {
    Collider* box = nullptr;
    Collider* capsule = nullptr;
    LoadScene([&] {
        // A 2 x 1 x 4 box at (1, 2, 3), turned a quarter about y: 4 wide in x, 2 deep in z.
        GameObject* b = GameObject::Create("Box");
        b->transform().SetPosition({1.0f, 2.0f, 3.0f});
        // The turn swaps the x and z extents, so the box covers x -1 to 3, y 1.5 to 2.5 and z 2 to
        // 4.
        b->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
        box = b->AddComponent<BoxCollider>(Vector3(2.0f, 1.0f, 4.0f));
        // A capsule 3 long along local y, turned to lie along x, doubled in size: 6 long, radius 1.
        GameObject* c = GameObject::Create("Capsule");
        c->transform().SetPosition({0.0f, 10.0f, 0.0f});
        c->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
        // The cap centres end up at x -2 and 2, y 10. From (5, 14, 0) the offset to the nearer one
        // is (3, 4), 5 long, so the surface point is that centre plus (0.6, 0.8).
        c->transform().SetLocalScale(Vector3(2.0f));
        capsule = c->AddComponent<CapsuleCollider>(0.5f, 3.0f, 1);
    });
    struct Case {
        const char* what;
        Collider** collider;
        Vector3 point, expected;
    };
    const Case cases[] = {
        {"box, beyond +x", &box, {10, 2, 3}, {3, 2, 3}},
        {"box, beyond a corner", &box, {10, 10, 10}, {3, 2.5f, 4}},
        {"box, below", &box, {1.5f, -4, 3.5f}, {1.5f, 1.5f, 3.5f}},
        {"box, inside", &box, {2.5f, 2.2f, 2.5f}, {2.5f, 2.2f, 2.5f}},
        {"capsule, beside the middle", &capsule, {0.5f, 15, 0}, {0.5f, 11, 0}},
        {"capsule, past its end", &capsule, {10, 10, 0}, {3, 10, 0}},
        {"capsule, diagonal past its end", &capsule, {2 + 3, 10 + 4, 0}, {2 + 0.6f, 10 + 0.8f, 0}},
        {"capsule, inside", &capsule, {-2.5f, 10.5f, 0.1f}, {-2.5f, 10.5f, 0.1f}},
    };
    for (const Case& c : cases) ExpectNear((*c.collider)->ClosestPoint(c.point), c.expected, c.what);
}

TEST_F(ClosestPointTest, OnASphereAndAMesh) {
    Collider* sphere = nullptr;
    Collider* mesh = nullptr;
    LoadScene([&] {
        GameObject* s = GameObject::Create("Sphere");
        s->transform().SetPosition({0, 0, 5});
        // The offset moves the centre to (0, 1, 5); ignoring it would fail the first sphere query.
        sphere = s->AddComponent<SphereCollider>(1.0f, Vector3(0, 1, 0));
        auto quad = std::make_shared<ColliderMesh>();
        quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        // Both triangles face +y, and the last query comes from below, so the answer must not
        // depend on the side.
        quad->triangles = {0, 2, 1, 0, 3, 2};
        mesh = GameObject::Create("Mesh")->AddComponent<MeshCollider>(quad);
    });
    ExpectNear(sphere->ClosestPoint({0, 1, 10}), {0, 1, 6}, "sphere, off its centre");
    ExpectNear(sphere->ClosestPoint({0, 1.5f, 5}), {0, 1.5f, 5}, "sphere, inside");
    ExpectNear(mesh->ClosestPoint({0.5f, 3, 0.25f}), {0.5f, 0, 0.25f}, "mesh, above");
    ExpectNear(mesh->ClosestPoint({5, -1, 0}), {1, 0, 0}, "mesh, beside its edge");
}

} // namespace
