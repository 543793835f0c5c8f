// The road mesh: its surface follows the path to the path's end, faces outwards, and is rebuilt
// when the path changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/path/Path.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Builds a straight road from a path and inspects the mesh that the generator puts into a
// MeshHolder on another object. SetUp links path, generator and holder while the scene is built,
// and the mesh is ready when it returns, without a frame being stepped. The tests then move a path
// point or call the generator directly, and use the holder's version to count rebuilds.
class RoadMeshGeneratorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        LoadScene([&] {
            holder = GameObject::Create("Road")->AddComponent<MeshHolder>();
            GameObject* p = GameObject::Create("Path");
            path = p->AddComponent<BezierPath>();
            path->SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
            // Turns local x onto world z, so the last point (3, 0, 0) lies at z = 3 in the world
            // and the road's width runs along x.
            p->transform().SetEulerAngles({0, -90, 0});
            generator = p->AddComponent<RoadMeshGenerator>();
            generator->meshHolder = holder;
            generator->roadWidth = 1.4f;
        });
    }
    // The furthest z of the mesh's vertices, which shows how far the road reaches. The start value
    // is so low that a mesh without vertices fails the checks.
    float MaxZ() const {
        float z = -1e9f;
        for (Vector3 p : holder->mesh->positions) z = std::max(z, p.z);
        return z;
    }
    MeshHolder* holder = nullptr;
    BezierPath* path = nullptr;
    RoadMeshGenerator* generator = nullptr;
};

TEST_F(RoadMeshGeneratorTest, SurfaceFollowsThePathAndFacesOutwards) {
    const MeshData& m = *holder->mesh;
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // The surface reaches the end of the path itself, with no last piece missing.
    EXPECT_NEAR(MaxZ(), 3.0f, 1e-3f);
    float minX = 1e9f, maxX = -1e9f;
    for (Vector3 p : m.positions) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    // Half of the width of 1.4 on each side of the path.
    EXPECT_NEAR(minX, -0.7f, 1e-4f);
    EXPECT_NEAR(maxX, 0.7f, 1e-4f);
    // Every triangle's winding agrees with its vertices' normal (front = cross(b - a, c - a)).
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        // A triangle without area has no direction to compare, and normalizing its cross product
        // would divide by about zero.
        if (glm::length(face) < 1e-9f) continue;
        ASSERT_GT(glm::dot(Normalized(face), m.normals[m.indices[i]]), 0.99f) << "triangle " << i / 3;
    }
}

TEST_F(RoadMeshGeneratorTest, RebuiltWhenThePathChangesButNotOnASilentMove) {
    std::uint64_t before = holder->version;
    // The path has moved, but the mesh still shows the old one until the generator is told.
    path->MovePoint(3, {50, 0, 0}, /*notify=*/false);
    EXPECT_EQ(holder->version, before);
    generator->OnPathChanged();
    // One rebuild for the direct call. The call after it finds the path unchanged and leaves the
    // version alone.
    EXPECT_EQ(holder->version, before + 1);
    EXPECT_NEAR(MaxZ(), 50.0f, 1e-3f);
    // Nothing new: no second rebuild.
    generator->OnPathChanged();
    EXPECT_EQ(holder->version, before + 1);
    // Notifies by default, so the mesh is rebuilt before MovePoint returns and no frame has to be
    // stepped.
    path->MovePoint(3, {80, 0, 0});
    EXPECT_NEAR(MaxZ(), 80.0f, 1e-3f);
    EXPECT_EQ(holder->version, before + 2);
}

} // namespace
