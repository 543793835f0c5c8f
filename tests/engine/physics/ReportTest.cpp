// Trigger and collision reports: once per entry, on both objects, and not lost at speed.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Brings bodies into triggers or onto solid colliders in steps of 0.02 s and checks what the
// ReportRecorder on either object has stored. Recorders keep adding to their lists while the scene
// lives, so later counts include earlier entries. Depending on the test, motion comes from writing
// a transform, a starting velocity, gravity or a NodeMover. The thin wall test has no recorder and
// judges by the final position.
class ReportTest : public testing_support::EngineFixture {};

TEST_F(ReportTest, ATriggerReportsAnEntryOnceAndAgainOnlyAfterLeaving) {
    ReportRecorder* gate = nullptr;
    ReportRecorder* visitor = nullptr;
    GameObject* walker = nullptr;
    LoadScene([&] {
        GameObject* g = GameObject::Create("Gate");
        auto* volume = g->AddComponent<BoxCollider>(Vector3(1.0f, 2.0f, 2.0f));
        volume->SetTrigger(true);
        gate = g->AddComponent<ReportRecorder>();
        walker = GameObject::Create("Walker");
        walker->transform().SetPosition({-3.0f, 0.0f, 0.0f});
        walker->AddComponent<SphereCollider>(0.25f);
        walker->AddComponent<RigidBody>(1.0f, true);
        visitor = walker->AddComponent<ReportRecorder>();
    });
    // The gate reaches 0.5 from the origin and the walker 0.25 from its centre, so they overlap
    // while x is within 0.75 of 0: 0, 0.2 and -0.2 are inside, -3 and 3 are outside.
    auto placeAndStep = [&](float x, int steps) {
        walker->transform().SetPosition({x, 0.0f, 0.0f});
        Step(steps, 0.02f);
    };
    placeAndStep(-3.0f, 5);
    EXPECT_TRUE(gate->triggers.empty());
    placeAndStep(0.0f, 1);
    placeAndStep(0.2f, 10);
    placeAndStep(-0.2f, 10);
    // 21 steps inside, with two moves among them, still make one entry.
    ASSERT_EQ(gate->triggers, std::vector<std::string>{"Walker"});
    EXPECT_EQ(visitor->triggers, std::vector<std::string>{"Gate"});
    // The steps outside let the simulation see the walker leave, so that the return to 0 counts as
    // a new entry.
    placeAndStep(3.0f, 5);
    placeAndStep(0.0f, 5);
    EXPECT_EQ(gate->triggers.size(), 2u);
    EXPECT_EQ(visitor->triggers.size(), 2u);
    EXPECT_TRUE(gate->collisions.empty()) << "a trigger does not collide";
}

TEST_F(ReportTest, ATriggerMovedOntoARestingBodyReportsIt) {
    ReportRecorder* gate = nullptr;
    RigidBody* ball = nullptr;
    LoadScene([&] {
        Floor(0.0f);
        ball = Ball({0.0f, 0.5f, 0.0f}, 0.25f);
        GameObject* g = GameObject::Create("Gate");
        g->transform().SetPosition({5.0f, 0.5f, 0.0f});
        g->AddComponent<BoxCollider>(Vector3(1.0f))->SetTrigger(true);
        gate = g->AddComponent<ReportRecorder>();
    });
    StepSeconds(2.0f, 0.02f);
    // An awake ball would make this an ordinary moving pair, so the test stops unless the ball
    // sleeps.
    ASSERT_TRUE(ball->IsSleeping());
    // Only the gate moves. It now spans y 0 to 1 around the ball, whose centre rests at y 0.25.
    // Its underside also meets the floor's top, yet the list must hold just the ball.
    gate->transform().SetPosition({0.0f, 0.5f, 0.0f});
    Step(2, 0.02f);
    EXPECT_EQ(gate->triggers, std::vector<std::string>{"Ball"});
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(gate->triggers.size(), 1u) << "a body resting inside stays inside";
}

TEST_F(ReportTest, AFastBodyFindsAThinTriggerOnlyWithContinuousDetection) {
    struct Case {
        const char* name;
        bool kinematic;
        CollisionDetectionMode mode;
        std::size_t expected;
    };
    const Case cases[] = {
        {"dynamic, discrete", false, CollisionDetectionMode::Discrete, 0},
        {"dynamic, continuous", false, CollisionDetectionMode::ContinuousSpeculative, 1},
        {"kinematic on a path, continuous", true, CollisionDetectionMode::ContinuousSpeculative, 1},
    };
    for (const Case& c : cases) {
        ReportRecorder* gate = nullptr;
        LoadScene([&] {
            GameObject* g = GameObject::Create("Thin gate");
            g->AddComponent<BoxCollider>(Vector3(0.05f, 2.0f, 2.0f))->SetTrigger(true);
            gate = g->AddComponent<ReportRecorder>();
            GameObject* bullet = GameObject::Create("Bullet");
            // Overlap needs x within 0.125 of 0. The steps end at -1.3, -0.3 and 0.7, so looking
            // at end positions alone misses the gate.
            bullet->transform().SetPosition({-2.3f, 0.0f, 0.0f});
            bullet->AddComponent<SphereCollider>(0.1f);
            auto* body = bullet->AddComponent<RigidBody>(1.0f, c.kinematic);
            body->SetUseGravity(false);
            body->SetCollisionDetectionMode(c.mode);
            // One unit per step: the sphere is never near the gate at the end of a step.
            if (c.kinematic) bullet->AddComponent<NodeMover>(Vector3(50.0f, 0.0f, 0.0f));
            else body->SetVelocity({50.0f, 0.0f, 0.0f});
        });
        Step(6, 0.02f);
        EXPECT_EQ(gate->triggers.size(), c.expected) << c.name;
    }
}

TEST_F(ReportTest, AFastContinuousBodyDoesNotTunnelThroughAThinWall) {
    RigidBody* bullet = nullptr;
    LoadScene([&] {
        GameObject* wall = GameObject::Create("Wall");
        wall->AddComponent<BoxCollider>(Vector3(0.05f, 2.0f, 2.0f));
        bullet = Ball({-2.3f, 0.0f, 0.0f}, 0.1f, "Bullet");
        bullet->SetUseGravity(false);
        bullet->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        bullet->SetVelocity({50.0f, 0.0f, 0.0f});
    });
    Step(10, 0.02f);
    // Unhindered, ten steps of one unit would carry the bullet from -2.3 to 7.7; a negative x
    // means the wall held it.
    EXPECT_LT(bullet->transform().Position().x, 0.0f);
}

TEST_F(ReportTest, ACollisionReportsItsStartOnceToBothObjectsWithContacts) {
    ReportRecorder* ballEars = nullptr;
    ReportRecorder* floorEars = nullptr;
    LoadScene([&] {
        floorEars = Floor(0.0f)->AddComponent<ReportRecorder>();
        RigidBody* ball = Ball({0.0f, 1.0f, 0.0f}, 0.25f);
        ballEars = ball->gameObject().AddComponent<ReportRecorder>();
    });
    StepSeconds(2.0f, 0.02f);
    ASSERT_EQ(ballEars->collisions, std::vector<std::string>{"Floor"});
    ASSERT_EQ(floorEars->collisions, std::vector<std::string>{"Ball"});
    // The lists above hold one report each, so last is the first landing and not a later bounce.
    const Collision& onBall = ballEars->last;
    ASSERT_GE(onBall.ContactCount(), 1);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_EQ(onBall.GetContact(0).otherCollider->gameObject().Name(), "Floor");
    // Floor adds a collider without a RigidBody, so the ball's report has null here, while the
    // floor's own report carries the ball's body.
    EXPECT_EQ(onBall.rigidBody, nullptr);
    EXPECT_LT(onBall.relativeVelocity.y, -1.0f) << "the ball was falling onto the floor";
    EXPECT_GT(onBall.impulse.y, 0.0f);
    // The same contact seen from the floor: the normal now points from the ball towards it, so the
    // sign flips.
    EXPECT_NEAR(floorEars->last.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NE(floorEars->last.rigidBody, nullptr);
}

} // namespace
