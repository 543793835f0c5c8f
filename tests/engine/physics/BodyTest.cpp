// Rigid bodies: falling and resting, kinematic carrying, mesh colliders, materials, layers,
// bad input and one world per scene load.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Checks rigid bodies and colliders by letting scenes run and reading back where things end up.
// Each test builds its objects in the LoadScene callback, advances game time with Step or
// StepSeconds, and compares positions and velocities with values worked out from the shapes'
// sizes. Bodies move only as game time passes, so a result has to be read after the steps that
// produce it. Errors raised while a scene is built are read from the fixture's log.
class BodyTest : public testing_support::EngineFixture {};

// A level square with sides of 2 * half at height y, its triangles wound so that cross(b - a, c -
// a) points up. Each call makes a new mesh, so two calls with the same numbers give equal but
// separate objects.
std::shared_ptr<ColliderMesh> Quad(float y, float half = 5.0f) {
    auto m = std::make_shared<ColliderMesh>();
    m->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    m->triangles = {0, 2, 1, 0, 3, 2};
    return m;
}

TEST_F(BodyTest, TheWorldStepsAtTheFixedStepWhateverTheFrameRate) {
    RigidBody* ball = nullptr;
    LoadScene([&] { ball = Ball({0.0f, 100.0f, 0.0f}); });
    Step(60, 1.0f / 60.0f); // one second: 50 fixed steps of 0.02 s
    // Bullet integrates velocity first: after n steps the fall is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball->transform().Position().y, 100.0f - 9.81f * 0.0004f * 50.0f * 51.0f / 2.0f, 1e-3f);
    // 50 steps of 0.02 s at 9.81 make 9.81 m/s. The fall checked above is 0.003924 * 1275, about
    // 5.003 m, a little more than the 4.905 m of the continuous formula.
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
    // Frames still pass, but at scale 0 they add no game time.
    Time::SetTimeScale(0.0f);
    Vector3 before = ball->transform().Position();
    Step(30);
    EXPECT_EQ(ball->transform().Position(), before) << "no game time, no step";
}

TEST_F(BodyTest, FallsAndComesToRestOnABoxAtTheRightHeight) {
    RigidBody* ball = nullptr;
    RigidBody* box = nullptr;
    LoadScene([&] {
        GameObject* pedestal = GameObject::Create("Pedestal");
        // The box is 1 high with its centre at 0.5, so its top is at 1.0. With no RigidBody it
        // stays where it is.
        pedestal->transform().SetPosition({3.0f, 0.5f, 0.0f});
        pedestal->AddComponent<BoxCollider>(Vector3(2.0f, 1.0f, 2.0f));
        ball = Ball({0.0f, 3.0f, 0.0f}, 0.25f);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition({3.0f, 2.0f, 0.0f});
        crate->AddComponent<BoxCollider>(Vector3(0.4f, 0.3f, 0.4f));
        box = crate->AddComponent<RigidBody>(2.0f);
        Floor(0.0f);
    });
    StepSeconds(3.0f, 0.02f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.01f);
    // The pedestal's top at 1.0 plus half the crate's height of 0.3. The ball above rests at its
    // radius, 0.25.
    EXPECT_NEAR(box->transform().Position().y, 1.15f, 0.01f);
    EXPECT_NEAR(box->transform().Position().x, 3.0f, 0.01f);
    EXPECT_LT(glm::length(ball->Velocity()), 0.01f);
}

TEST_F(BodyTest, AKinematicBoxMovedSidewaysCarriesARestingBody) {
    RigidBody* rider = nullptr;
    GameObject* platform = nullptr;
    LoadScene([&] {
        platform = GameObject::Create("Platform");
        platform->transform().SetPosition({0.0f, 1.0f, 0.0f});
        platform->AddComponent<BoxCollider>(Vector3(2.0f, 0.2f, 2.0f));
        // The second argument makes the body kinematic: gravity does not move it, its transform
        // does.
        platform->AddComponent<RigidBody>(1.0f, true);
        GameObject* crate = GameObject::Create("Crate");
        // The platform's top is at 1.1 and the crate's half height is 0.2, so it starts just in
        // contact.
        crate->transform().SetPosition({0.0f, 1.3f, 0.0f});
        crate->AddComponent<BoxCollider>(Vector3(0.4f, 0.4f, 0.4f));
        rider = crate->AddComponent<RigidBody>(1.0f);
    });
    // Lets the crate settle first, so that what follows shows only the sideways motion.
    StepSeconds(0.5f, 0.02f);
    // At 1 m/s along x, the 2 s that follow move the platform by 2 m.
    platform->AddComponent<NodeMover>(Vector3(1.0f, 0.0f, 0.0f));
    StepSeconds(2.0f, 0.02f);
    float moved = platform->transform().Position().x;
    EXPECT_NEAR(moved, 2.0f, 0.05f);
    EXPECT_NEAR(rider->transform().Position().x, moved, 0.1f) << "the crate slid off or stayed behind";
    EXPECT_NEAR(rider->transform().Position().y, 1.3f, 0.02f);
    // The crate has taken on the platform's speed, so it is carried along and not merely near it.
    EXPECT_NEAR(rider->Velocity().x, 1.0f, 0.1f);
}

TEST_F(BodyTest, AStaticColliderFollowsItsNodeAndWakesWhatRestsOnIt) {
    RigidBody* ball = nullptr;
    GameObject* shelf = nullptr;
    LoadScene([&] {
        shelf = Floor(0.0f, "Shelf");
        ball = Ball({0.0f, 1.0f, 0.0f}, 0.25f);
    });
    StepSeconds(2.0f, 0.02f);
    // A ball still awake would fall after the move in any case, and the test would not show that
    // it was woken.
    ASSERT_TRUE(ball->IsSleeping());
    // Moves only the transform. The shelf has no body, and the ball must end 1 m lower, at -1 +
    // 0.25.
    shelf->transform().Translate({0.0f, -1.0f, 0.0f});
    StepSeconds(2.0f, 0.02f);
    EXPECT_NEAR(ball->transform().Position().y, -0.75f, 0.02f);
}

TEST_F(BodyTest, AMeshColliderCarriesABodyAndItsShapeCanBeReplaced) {
    RigidBody* ball = nullptr;
    MeshCollider* ground = nullptr;
    LoadScene([&] {
        ground = GameObject::Create("Ground")->AddComponent<MeshCollider>(Quad(0.0f));
        ball = Ball({0.0f, 1.0f, 0.0f}, 0.25f);
    });
    StepSeconds(2.0f, 0.02f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.02f);
    // A weak pointer does not keep the mesh alive, so it shows whether anything still holds the
    // old one after the exchange.
    std::weak_ptr<const ColliderMesh> old = ground->SharedMesh();
    ground->SetSharedMesh(Quad(-2.0f));
    EXPECT_TRUE(old.expired()) << "the replaced mesh is released";
    StepSeconds(2.0f, 0.02f);
    // -2 plus the ball's radius of 0.25.
    EXPECT_NEAR(ball->transform().Position().y, -1.75f, 0.02f) << "the resting ball must notice the new shape";
}

TEST_F(BodyTest, AMeshColliderReBakedBackAndForthAlwaysHasItsCurrentShape) {
    // Shapes are shared between equal meshes: each bake must still get the shape of its own triangles.
    RigidBody* ball = nullptr;
    MeshCollider* ground = nullptr;
    LoadScene([&] {
        ground = GameObject::Create("Ground")->AddComponent<MeshCollider>(Quad(0.0f));
        ball = Ball({0.0f, 1.0f, 0.0f}, 0.25f);
    });
    // The heights go back and forth so that equal meshes come round again. The fifth has the
    // height of the first but lies elsewhere, so a shape chosen by height alone would hold the
    // ball up wrongly.
    const struct {
        float groundY;
        bool underTheBall;
    } bakes[] = {{0.0f, true}, {-1.0f, true}, {0.0f, true}, {-1.0f, true}, {0.0f, false}, {0.0f, true}};
    for (const auto& bake : bakes) {
        auto quad = Quad(bake.groundY, 0.5f);
        // Shifts the quad to x from 2.5 to 3.5, clear of the ball at x = 0.
        if (!bake.underTheBall)
            for (Vector3& v : quad->vertices) v.x += 3.0f;
        ground->SetSharedMesh(quad);
        // Puts the ball's underside 0.25 above the ground, and the next line clears its speed, so
        // each round starts the same way whatever the last one did.
        ball->transform().SetPosition({0.0f, bake.groundY + 0.5f, 0.0f});
        ball->SetVelocity(Vector3(0.0f));
        // Long enough to land and settle from there, or to fall about 4.9 m when nothing is below.
        StepSeconds(1.0f, 0.02f);
        if (bake.underTheBall)
            EXPECT_NEAR(ball->transform().Position().y, bake.groundY + 0.25f, 0.02f) << "ground at " << bake.groundY;
        else EXPECT_LT(ball->transform().Position().y, bake.groundY - 1.0f) << "the quad moved away must let it fall";
    }
}

TEST_F(BodyTest, AConvexMeshColliderServesADynamicBody) {
    RigidBody* die = nullptr;
    LoadScene([&] {
        Floor(0.0f);
        auto cube = std::make_shared<ColliderMesh>();
        // The three low bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives
        // (0.2, -0.2, 0.2). The triangle list below relies on this numbering, with two triangles
        // for each face.
        for (int i = 0; i < 8; ++i)
            cube->vertices.push_back({i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f});
        cube->triangles = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                           2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
        GameObject* o = GameObject::Create("Die");
        o->transform().SetPosition({0.0f, 1.0f, 0.0f});
        // The flag asks for a convex shape. Without it, a mesh on a dynamic body is an error.
        o->AddComponent<MeshCollider>(cube, true);
        die = o->AddComponent<RigidBody>(1.0f);
    });
    StepSeconds(2.0f, 0.02f);
    EXPECT_NEAR(die->transform().Position().y, 0.2f, 0.01f);
    // An empty log shows that the mesh was accepted without complaint. The message after << is
    // evaluated only on failure, when there is a first line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(BodyTest, BouncinessComesFromBothMaterials) {
    // Drops a ball onto a floor with the same bounciness and returns how high it gets after its
    // first landing.
    auto peak = [&](float bounciness) {
        RigidBody* ball = nullptr;
        LoadScene([&] {
            GameObject* floor = Floor(0.0f);
            floor->GetComponent<Collider>()->SetMaterial({0.6f, bounciness});
            ball = Ball({0.0f, 2.0f, 0.0f}, 0.25f);
            ball->GetComponent<Collider>()->SetMaterial({0.6f, bounciness});
        });
        float highest = 0.0f;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            Step(1, 0.02f);
            float y = ball->transform().Position().y;
            // The ball's rest height is 0.25, so below 0.3 it has reached the floor. Heights
            // before that are left out, or the drop height of 2 would be the result.
            if (y < 0.3f) landed = true;
            if (landed) highest = std::max(highest, y);
        }
        return highest;
    };
    EXPECT_LT(peak(0.0f), 0.3f);
    EXPECT_GT(peak(0.9f), 1.0f);
}

TEST_F(BodyTest, IgnoredLayersPassThroughEachOther) {
    // The names have to be defined before IgnoreLayerCollision can look them up; an unknown name
    // throws.
    Layers::Define(8, "Player");
    Layers::Define(9, "Ghost");
    RigidBody* player = nullptr;
    RigidBody* other = nullptr;
    LoadScene([&] {
        Floor(0.0f)->SetLayer(9);
        player = Ball({0.0f, 1.0f, 0.0f}, 0.25f, "Player");
        player->gameObject().SetLayer(8);
        other = Ball({2.0f, 1.0f, 0.0f}, 0.25f, "Other");
    });
    // Set after the scene is loaded, so it has to work for bodies already in the world.
    Physics::IgnoreLayerCollision("Player", "Ghost");
    // Asked by number and in the opposite order: the setting belongs to the pair, not to a
    // direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    StepSeconds(1.0f, 0.02f);
    // The player has dropped through the floor, while the other ball, on neither of the two
    // layers, is held by it.
    EXPECT_LT(player->transform().Position().y, -1.0f);
    EXPECT_NEAR(other->transform().Position().y, 0.25f, 0.02f);
    EXPECT_THROW(Physics::IgnoreLayerCollision("Player", "Nowhere"), std::invalid_argument);
}

TEST_F(BodyTest, BadInputIsAnErrorNamingTheObjectNeverACrash) {
    struct Case {
        const char* name;
        // Adds the faulty components to an object that already has its name and its place above
        // the floor.
        std::function<void(GameObject&)> build;
        const char* expected;
    };
    std::vector<Case> cases = {
        {"Massless",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>();
             o.AddComponent<RigidBody>(0.0f);
         },
         "mass"},
        {"Loose joint",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>();
             o.AddComponent<RigidBody>(1.0f);
             o.AddComponent<CharacterJoint>();
         },
         "connectedBody"},
        {"Empty mesh", [](GameObject& o) { o.AddComponent<MeshCollider>(std::make_shared<ColliderMesh>()); },
         "no triangles"},
        {"Concave body",
         [](GameObject& o) {
             o.AddComponent<MeshCollider>(Quad(0.0f, 0.5f));
             o.AddComponent<RigidBody>(1.0f);
         },
         "convex"},
        {"Bad index",
         [](GameObject& o) {
             auto m = std::make_shared<ColliderMesh>();
             m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
             // With three vertices the valid indices are 0 to 2.
             m->triangles = {0, 1, 7};
             o.AddComponent<MeshCollider>(m);
         },
         "index 7"},
    };
    for (const Case& c : cases) {
        // Drops the lines of the last case, so that the count below is for this one alone.
        log.Clear();
        LoadScene([&] {
            Floor(0.0f);
            GameObject* o = GameObject::Create(c.name);
            o->transform().SetPosition({0.0f, 1.0f, 0.0f});
            c.build(*o);
        });
        StepSeconds(0.5f, 0.02f);
        // One line even after 25 steps of 0.02 s: the error is not repeated on each step.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.name), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.expected), std::string::npos) << log.Lines()[0];
    }
    // A bad replacement mesh is refused and the old shape stays.
    MeshCollider* ground = nullptr;
    RigidBody* ball = nullptr;
    LoadScene([&] {
        ground = GameObject::Create("Ground")->AddComponent<MeshCollider>(Quad(0.0f));
        ball = Ball({0.0f, 1.0f, 0.0f}, 0.25f);
    });
    // Here the error reaches the caller as an exception, while those raised during scene building
    // above end up in the log.
    EXPECT_THROW(ground->SetSharedMesh(std::make_shared<ColliderMesh>()), DataError);
    StepSeconds(1.5f, 0.02f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.02f);
}

TEST_F(BodyTest, EachSceneLoadHasItsOwnWorldAndKeptBodiesMoveIntoIt) {
    RigidBody* kept = nullptr;
    LoadScene([&] {
        Floor(0.0f, "Old floor");
        kept = Ball({0.0f, 1.0f, 0.0f}, 0.25f, "Kept");
        // Keeps the ball through the next load, while the floor belongs to the first scene and
        // goes with it.
        DontDestroyOnLoad(&kept->gameObject());
    });
    StepSeconds(1.0f, 0.02f);
    // The ball must first lie on the old floor, or its later fall would prove nothing about the
    // change of worlds.
    ASSERT_NEAR(kept->transform().Position().y, 0.25f, 0.02f);
    LoadScene([&] { Floor(-5.0f, "New floor"); }, "Second");
    StepSeconds(2.0f, 0.02f);
    // The new floor's height of -5 plus the radius of 0.25.
    EXPECT_NEAR(kept->transform().Position().y, -4.75f, 0.02f) << "the old floor must be gone, the new one there";
}

TEST_F(BodyTest, ACompoundBodyHasItsCentreOfMassAmongItsColliders) {
    RigidBody* body = nullptr;
    GameObject* end = nullptr;
    LoadScene([&] {
        GameObject* dumbbell = GameObject::Create("Dumbbell");
        dumbbell->transform().SetPosition({0.0f, 5.0f, 0.0f});
        dumbbell->AddComponent<SphereCollider>(0.5f, Vector3(1.0f, 0.0f, 0.0f));
        // The child has no body of its own yet, so its collider counts towards the parent's body.
        end = GameObject::Create("End", &dumbbell->transform());
        end->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
        end->AddComponent<SphereCollider>(0.25f);
        body = dumbbell->AddComponent<RigidBody>(9.0f);
        // Without gravity the body stays in place, and only the impulse below moves it.
        body->SetUseGravity(false);
    });
    // Volumes 8 : 1, so the centre sits 7/9 of the way towards the big sphere.
    Vector3 com = body->WorldCenterOfMass();
    // The mass of 9 splits by volume into 8 at x = 1 and 1 at x = -1, so the centre is (8 - 1) / 9
    // = 7 / 9.
    EXPECT_NEAR(com.x, 7.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(com.y, 5.0f, 1e-5f);
    // Position is the object's origin, which differs from the centre of mass.
    EXPECT_NEAR(body->Position().x, 0.0f, 1e-5f);
    // A child with a body of its own keeps its collider; without it, the collider joins this body.
    RigidBody* child = end->AddComponent<RigidBody>(1.0f);
    // Only the big sphere at x = 1 is left to this body. The centre is up to date at once, without
    // a step.
    EXPECT_NEAR(body->WorldCenterOfMass().x, 1.0f, 1e-4f);
    // Disabling the child's body is enough to give its collider back to the parent.
    child->SetEnabled(false);
    EXPECT_NEAR(body->WorldCenterOfMass().x, 7.0f / 9.0f, 1e-4f);
    Destroy(child);
    // A frame of zero seconds does the frame's work after Destroy, but adds no game time, so
    // nothing moves.
    Step(1, 0.0f);
    body->AddForce({0.0f, 0.0f, 9.0f}, ForceMode::Impulse);
    // An impulse of 9 on a mass of 9 gives 1 m/s at once, before any step.
    EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-5f);
    Step(5, 0.02f);
    // 0.1 s at 1 m/s. The tolerance is just over the 0.02 m covered in one fixed step, so the
    // result may be one step early or late.
    EXPECT_NEAR(body->transform().Position().z, 0.1f, 0.021f);
}

} // namespace
