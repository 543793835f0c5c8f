/*
 * Checks the view a virtual camera gives: following at an offset, damping, aiming at a target and
 * noise. The tests build a scene with one virtual camera, set the driver to late update and step
 * the engine, then compare the main camera, which the driver moves to the virtual camera's view.
 * Build makes a new main camera and driver, so the update method has to be set after it, once for
 * each scene.
 */
#include <gtest/gtest.h>

#include "RigFixture.h"
#include "engine/core/Euler.h"

using namespace engine;
using namespace rig_test;

namespace {

class VirtualCameraTest : public RigFixture {};

TEST_F(VirtualCameraTest, ReachesItsFollowOffsetAtOnceWithZeroDampingInEachBinding) {
    struct Case {
        FollowOffset::BindingMode mode;
        Vector3 expected; // target at (5, 0, 0) turned 30 degrees about X, then 90 about Y; offset (0, 2, -4)
    };
    const Case cases[] = {
        {FollowOffset::BindingMode::World, {5, 2, -4}},
        // Only the heading counts: the offset's back (-Z) becomes -X; up stays up.
        {FollowOffset::BindingMode::LockToTargetWithWorldUp, {1, 2, 0}},
        {FollowOffset::BindingMode::LockToTarget,
         Vector3(5, 0, 0) + EulerToQuaternion({30, 90, 0}) * Vector3(0, 2, -4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* target = nullptr;
        VirtualCamera* camera = nullptr;
        Build([&] {
            target = GameObject::Create("Target");
            target->transform().SetPosition({5, 0, 0});
            target->transform().SetEulerAngles({30, 90, 0});
            camera = MakeCamera("Cam", {0, 0, 0}, 10);
            Follow(camera, &target->transform(), {0, 2, -4}, {0, 0, 0})->bindingMode = c.mode;
        });
        driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
        Step();
        // Both are checked because the follow moves the virtual camera's own node, and the driver
        // then carries that position to the main camera.
        ExpectNear(camera->transform().Position(), c.expected);
        ExpectNear(CameraPosition(), c.expected);
        // It follows a moving target exactly, frame after frame.
        target->transform().Translate({0, 0, 3});
        Step();
        ExpectNear(CameraPosition(), c.expected + Vector3(0, 0, 3));
    }
}

// A gap that shrinks by the factor 0.01^(dt / 0.5) each frame ends at 1% after 0.5 s for any dt.
// At dt = 0.1, five frames each leave about 0.398 of it, and 0.398^5 is about 0.01. For x that
// means 10 - 0.1 = 9.9.
TEST_F(VirtualCameraTest, DampingClosesAllButOnePercentInTheDampingTimeAtAnyFrameRate) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        GameObject* target = nullptr;
        VirtualCamera* camera = nullptr;
        Build([&] {
            target = GameObject::Create("Target");
            camera = MakeCamera("Cam", {0, 0, 0}, 10);
            Follow(camera, &target->transform(), {0, 0, -10}, {0.5f, 0.5f, 0});
        });
        driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
        // This step has to come before the jump. The first view is taken without lag, so a target
        // already at its new place would leave no gap to damp.
        Step(1, dt); // the first view is at the offset
        ExpectNear(CameraPosition(), {0, 0, -10});
        target->transform().SetPosition({10, 20, 5});
        StepSeconds(0.5f, dt);
        // x and y damped to 1% of the gap; z undamped.
        ExpectNear(CameraPosition(), {9.9f, 19.8f, -5.0f}, 1e-3f);
    }
}

TEST_F(VirtualCameraTest, LooksAtItsTargetAndKeepsItsNodesTurnWithoutOne) {
    GameObject* target = nullptr;
    VirtualCamera* camera = nullptr;
    Build([&] {
        target = GameObject::Create("Target");
        target->transform().SetPosition({10, 0, 10});
        camera = MakeCamera("Cam", {0, 0, 0}, 10);
        // Turned away from the target, so the later look-at check cannot pass on the node's own
        // turn.
        camera->transform().SetEulerAngles({0, 180, 0});
    });
    driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
    Step();
    ExpectNear(main->transform().Forward(), {0, 0, -1});
    camera->SetLookAt(&target->transform());
    Step();
    ExpectNear(main->transform().Forward(), glm::normalize(Vector3(1, 0, 1)));
    // Clearing the follow target leaves the camera where it stands.
    Follow(camera, &target->transform(), {0, 0, -10}, {0, 0, 0});
    // The offset puts the camera at (10, 0, 10) + (0, 0, -10) = (10, 0, 0).
    Step();
    ExpectNear(CameraPosition(), {10, 0, 0});
    camera->SetFollow(nullptr);
    // Were the target still followed, this move would take the camera to x = 15.
    target->transform().Translate({5, 0, 0});
    Step();
    ExpectNear(CameraPosition(), {10, 0, 0});
}

TEST_F(VirtualCameraTest, LookAtDampingLeavesOnePercentOfTheTurnAfterItsTime) {
    GameObject* target = nullptr;
    Build([&] {
        target = GameObject::Create("Target");
        target->transform().SetPosition({10, 0, 10});
        VirtualCamera* camera = MakeCamera("Cam", {0, 0, 0}, 10);
        camera->transform().SetEulerAngles({0, 180, 0});
        camera->lookAtDamping = 0.5f;
        camera->SetLookAt(&target->transform());
    });
    driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
    Step(); // a camera coming live is aimed at once
    ExpectNear(main->transform().Forward(), glm::normalize(Vector3(1, 0, 1)));
    // The target jumps 90 degrees round; 0.9 degrees are left to turn after 0.5 s.
    target->transform().SetPosition({-10, 0, 10});
    StepSeconds(0.5f);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    float left = glm::degrees(
        std::acos(std::clamp(glm::dot(main->transform().Forward(), glm::normalize(Vector3(-1, 0, 1))), -1.0f, 1.0f)));
    EXPECT_NEAR(left, 0.9f, 0.02f);
}

TEST_F(VirtualCameraTest, NoiseShakesTheViewButNeverTheNodeAndRepeatsFromItsSeed) {
    auto profile = std::make_shared<NoiseProfile>();
    profile->position = {{{2, 3, 1}, {0.5f, 0.5f, 0.5f}}};
    profile->rotation = {{{1, 1, 1}, {3, 3, 3}}};
    std::vector<Vector3> runs[2];
    // Each run builds its own scene with a new noise channel, so both start on a fresh clock with
    // the same seed. Only the profile is shared.
    for (auto& run : runs) {
        VirtualCamera* camera = nullptr;
        Build([&] {
            camera = MakeCamera("Cam", {1, 2, 3}, 10);
            auto* noise = camera->gameObject().AddComponent<NoiseChannel>();
            noise->noiseProfile = profile;
            noise->seed = 99;
        });
        driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
        for (int i = 0; i < 60; ++i) {
            Step();
            // Zero tolerance: the node must not move at all. The shake goes into the view alone,
            // which may stray from the node by up to the length of (0.5, 0.5, 0.5), about 0.87.
            ExpectNear(camera->transform().Position(), {1, 2, 3}, 0.0f);
            EXPECT_LE(glm::length(CameraPosition() - Vector3(1, 2, 3)), glm::length(Vector3(0.5f)) + 1e-5f);
            run.push_back(CameraPosition());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    // A camera that never shook would pass the comparison of the two runs; this rules it out.
    EXPECT_NE(runs[0].front(), runs[0].back());
}

} // namespace
