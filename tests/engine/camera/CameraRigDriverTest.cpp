#include <gtest/gtest.h>

#include "RigFixture.h"
#include "engine/core/Euler.h"

using namespace engine;
using namespace rig_test;

namespace {

using Method = CameraRigDriver::UpdateMethod;

class CameraRigDriverTest : public RigFixture {
protected:
    // A camera following a target that `when` moves; its noise clock counts the seconds it was
    // updated over. Returns that clock and the frames' physics-step seconds, after the first frame (which
    // has seen no movement to judge by) and at the end of 30 frames of 1/60 s.
    struct Seconds {
        double noiseFrom, noiseTo, physicsFrom, physicsTo, frameFrom, frameTo;
    };
    Seconds Run(Method method, Mover::When when) {
        NoiseChannel* noise = nullptr;
        Build([&] {
            GameObject* target = GameObject::Create("Target");
            target->AddComponent<Mover>()->when = when;
            VirtualCamera* camera = MakeCamera("Cam", {0, 0, 0}, 10);
            Follow(camera, &target->transform(), {0, 0, 0}, {0.2f, 0, 0});
            noise = camera->gameObject().AddComponent<NoiseChannel>();
        });
        driver->updateMethod = method;
        Step(1);
        Seconds s{noise->NoiseTime(), 0, engine->time.fixedTime, 0, engine->time.time, 0};
        Step(28);
        s.noiseTo = noise->NoiseTime();
        s.physicsTo = engine->time.fixedTime;
        s.frameTo = engine->time.time;
        return s;
    }
    Transform* targetNode = nullptr;
};

TEST_F(CameraRigDriverTest, EachUpdateTimingUpdatesWhereItSays) {
    // Late update: a target moved in LateUpdate is caught in the same frame (no damping lag after a cut).
    Build([&] {
        GameObject* target = GameObject::Create("Target");
        target->AddComponent<Mover>()->when = Mover::When::LateUpdate;
        Follow(MakeCamera("Cam", {0, 0, 0}, 10), &target->transform(), {0, 0, -1}, {0, 0, 0});
    });
    driver->updateMethod = Method::LateUpdate;
    Step(3);
    EXPECT_FLOAT_EQ(CameraPosition().x, 3.0f);

    // Fixed update: only physics steps write; a frame without one leaves the camera where it was.
    Build([&] {
        GameObject* target = GameObject::Create("Target");
        target->AddComponent<Mover>()->when = Mover::When::LateUpdate;
        Follow(MakeCamera("Cam", {0, 0, 0}, 10), &target->transform(), {0, 0, -1}, {0, 0, 0});
    });
    driver->updateMethod = Method::FixedUpdate;
    Step(1, 0.01f); // no physics step yet
    EXPECT_EQ(CameraPosition(), Vector3(0.0f));
    Step(1, 0.01f); // one step, before this frame's LateUpdate moved the target again
    EXPECT_FLOAT_EQ(CameraPosition().x, 1.0f);
    Step(1, 0.01f);
    EXPECT_FLOAT_EQ(CameraPosition().x, 1.0f);

    // Manual: nothing moves it until it is asked.
    Build([&] {
        GameObject* target = GameObject::Create("Target");
        target->AddComponent<Mover>()->when = Mover::When::Update;
        Follow(MakeCamera("Cam", {0, 0, 0}, 10), &target->transform(), {0, 0, -1}, {0, 0, 0});
    });
    driver->updateMethod = Method::ManualUpdate;
    main->transform().SetPosition({7, 7, 7});
    Step(5);
    EXPECT_EQ(CameraPosition(), Vector3(7, 7, 7));
    driver->ManualUpdate();
    ExpectNear(CameraPosition(), {5, 0, -1});
}

TEST_F(CameraRigDriverTest, SmartTimingUpdatesEachCameraAtTheTimingItsTargetMovesIn) {
    struct Case {
        Method method;
        Mover::When when;
        bool inPhysicsSteps; // else once a frame
    };
    const Case cases[] = {
        {Method::FixedUpdate, Mover::When::FixedUpdate, true}, {Method::FixedUpdate, Mover::When::Update, true},
        {Method::LateUpdate, Mover::When::FixedUpdate, false}, {Method::LateUpdate, Mover::When::Update, false},
        {Method::SmartUpdate, Mover::When::FixedUpdate, true}, {Method::SmartUpdate, Mover::When::Update, false},
        {Method::SmartUpdate, Mover::When::LateUpdate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << static_cast<int>(c.when));
        Seconds s = Run(c.method, c.when);
        double expected = c.inPhysicsSteps ? s.physicsTo - s.physicsFrom : s.frameTo - s.frameFrom;
        EXPECT_NEAR(s.noiseTo - s.noiseFrom, expected, 1e-5);
    }
    // The two clocks really differ over these frames, so the table tells them apart.
    Seconds s = Run(Method::LateUpdate, Mover::When::Update);
    ASSERT_GT(std::abs((s.physicsTo - s.physicsFrom) - (s.frameTo - s.frameFrom)), 0.005);
}

TEST_F(CameraRigDriverTest, TheHighestPriorityDrivesAndAChangeBlendsOverTheDefaultBlend) {
    VirtualCamera *a = nullptr, *b = nullptr;
    Build([&] {
        a = MakeCamera("A", {0, 0, 0}, 10);
        b = MakeCamera("B", {8, 0, 0}, 5);
        b->transform().SetEulerAngles({0, 90, 0});
        b->fieldOfView = 40.0f;
    });
    driver->updateMethod = Method::LateUpdate;
    driver->defaultBlend = {Ease::Linear, 1.0f};
    Step(1, 0.25f);
    EXPECT_EQ(driver->ActiveVirtualCamera(), a);
    EXPECT_FALSE(driver->IsBlending());
    EXPECT_TRUE(a->IsLive());
    EXPECT_FALSE(b->IsLive());
    b->priority = 20;
    struct Case {
        float x, yaw, fov;
    };
    const Case cases[] = {{2, 22.5f, 55}, {4, 45, 50}, {6, 67.5f, 45}, {8, 90, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Step(1, 0.25f);
        EXPECT_EQ(driver->ActiveVirtualCamera(), b);
        EXPECT_NEAR(CameraPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(main->transform().EulerAngles().y, c.yaw, 1e-3f);
        EXPECT_NEAR(main->GetComponent<Camera>()->fieldOfView, c.fov, 1e-4f);
        bool underWay = c.x < 8.0f;
        EXPECT_EQ(driver->IsBlending(), underWay);
        EXPECT_EQ(a->IsLive(), underWay); // the camera blended from stays live until the end
    }
    EXPECT_EQ(driver->BlendingFrom(), nullptr);

    // The ease shapes the blend; cut short halfway, the way back starts from the view as it stood.
    driver->defaultBlend = {Ease::InOutSine, 1.0f};
    a->priority = 30;
    Step(1, 0.25f);
    EXPECT_NEAR(CameraPosition().x, 8.0f - 8.0f * EvaluateEase(Ease::InOutSine, 0.25f), 1e-4f);
    Step(1, 0.25f);
    ASSERT_NEAR(CameraPosition().x, 4.0f, 1e-4f);
    a->priority = 0; // back to B, from x = 4
    Step(2, 0.25f);
    EXPECT_NEAR(CameraPosition().x, 6.0f, 1e-4f);
    EXPECT_EQ(driver->BlendingFrom(), nullptr); // from a still view, not from A
}

TEST_F(CameraRigDriverTest, ACameraDestroyedMidBlendLeavesItsLastViewToBlendFrom) {
    VirtualCamera *a = nullptr, *b = nullptr;
    Build([&] {
        GameObject* target = GameObject::Create("Target");
        target->AddComponent<Mover>()->when = Mover::When::Update;
        a = MakeCamera("A", {0, 0, 0}, 10);
        Follow(a, &target->transform(), {0, 0, 0}, {0, 0, 0});
        b = MakeCamera("B", {10, 0, 0}, 5);
    });
    driver->updateMethod = Method::LateUpdate;
    driver->defaultBlend = {Ease::Linear, 1.0f};
    Step(1, 0.25f); // A follows the target to x = 1
    b->priority = 20;
    Step(1, 0.25f); // A at x = 2, a quarter of the way to B
    EXPECT_NEAR(CameraPosition().x, 2.0f + 0.25f * 8.0f, 1e-4f);
    engine->scene->Destroy(&a->gameObject());
    Step(1, 0.25f); // A still updates in this frame, at x = 3; then it is gone
    EXPECT_NEAR(CameraPosition().x, 3.0f + 0.5f * 7.0f, 1e-4f);
    Step(1, 0.25f); // from A's last view, x = 3
    EXPECT_NEAR(CameraPosition().x, 3.0f + 0.75f * 7.0f, 1e-4f);
    Step(1, 0.25f);
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(driver->IsBlending());
}

TEST_F(CameraRigDriverTest, ABlendTimeOfZeroCutsAndEqualPrioritiesGoToTheOneEnabledLast) {
    VirtualCamera *a = nullptr, *b = nullptr;
    Build([&] {
        a = MakeCamera("A", {0, 0, 0}, 10);
        b = MakeCamera("B", {8, 0, 0}, 10);
    });
    driver->updateMethod = Method::LateUpdate;
    driver->defaultBlend.time = 0.0f;
    Step();
    EXPECT_EQ(driver->ActiveVirtualCamera(), b);
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(CameraPosition(), Vector3(8, 0, 0));
    EXPECT_FALSE(driver->IsBlending());
}

TEST_F(CameraRigDriverTest, ADisabledDriverLeavesTheCameraAloneAndCutsWhenEnabled) {
    Build([&] { MakeCamera("A", {3, 0, 0}, 10); });
    driver->updateMethod = Method::LateUpdate;
    driver->SetEnabled(false);
    main->transform().SetPosition({0, 5, 0});
    Step(3);
    EXPECT_EQ(CameraPosition(), Vector3(0, 5, 0));
    driver->SetEnabled(true);
    Step();
    EXPECT_EQ(CameraPosition(), Vector3(3, 0, 0));
    EXPECT_FALSE(driver->IsBlending());
}

TEST_F(CameraRigDriverTest, ThePhysicsStepBlendClockRunsOnlyInPhysicsSteps) {
    VirtualCamera *a = nullptr, *b = nullptr;
    Build([&] {
        a = MakeCamera("A", {0, 0, 0}, 10);
        b = MakeCamera("B", {10, 0, 0}, 5);
    });
    driver->updateMethod = Method::LateUpdate;
    driver->blendUpdateMethod = CameraRigDriver::BlendUpdateMethod::FixedUpdate;
    driver->defaultBlend = {Ease::Linear, 1.0f};
    Step(1, 0.01f);
    b->priority = 20;
    // Frames of 0.01 s: physics steps of 0.02 s fall in every other frame, from the next one on.
    const float expected[] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f};
    for (float x : expected) {
        Step(1, 0.01f);
        EXPECT_NEAR(CameraPosition().x, x, 1e-4f) << engine->time.time;
    }
    EXPECT_TRUE(driver->IsBlending());
    EXPECT_EQ(driver->BlendingFrom(), a);
}

} // namespace
