// The arena's camera rig as the scene builds it: on the punch camera's place, at a low priority, with
// the main camera's driver left off until the punch; once on, it takes over from the place itself.
#include <gtest/gtest.h>

#include "content/ArenaRig.h"
#include "content/PropLooks.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenModule.h"
#include "game/camera/CameraRigManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ArenaRigTest : public testing_support::GameFixture {
protected:
    ArenaRigTest() {
        engine->AddModule<TweenModule>();
        engine->AddModule<CameraRigModule>();
        LoadScene([this] {
            main = GameObject::Create("Main Camera");
            main->AddComponent<Camera>();
            // Far from the arena at z 40, so a driver that ran too early would visibly move the
            // camera.
            main->transform().SetPosition({0.0f, 3.0f, -20.0f});
            arena = content::PropLooks::Arena(nullptr, 3.0f, 4.0f);
            arena->SetPosition({0.0f, 0.0f, 40.0f});
            hips = &GameObject::Create("Enemy Hips")->transform();
            // Read after the arena is placed: Position() is taken in the world, and earlier it
            // would leave the hips 40 short along z.
            hips->SetPosition(arena->FindDeep("Enemy Point")->Position() + Vector3(0.0f, 0.5f, 0.0f));
            // Build is also what puts the CameraRigDriver on the main camera; the fixture adds
            // none itself.
            camera = content::ArenaRig::Build(arena, &main->transform(), hips);
        });
        Step();
    }

    GameObject* main = nullptr;
    Transform *arena = nullptr, *hips = nullptr;
    VirtualCamera* camera = nullptr;
};

TEST_F(ArenaRigTest, TheRigStandsOnThePunchCameraAtALowPriorityWithItsDriverOff) {
    ASSERT_NE(camera, nullptr);
    // The rig sits on the arena's own "Punch Camera" transform, not on a new object beside it.
    EXPECT_EQ(&camera->transform(), arena->FindDeep("Punch Camera"));
    EXPECT_EQ(camera->priority, content::ArenaRig::priority);
    EXPECT_EQ(camera->Follow(), hips);
    ASSERT_NE(camera->GetFollowOffset(), nullptr);
    ASSERT_NE(camera->GetNoise(), nullptr);
    CameraRigManager* manager = camera->gameObject().GetComponent<CameraRigManager>();
    ASSERT_NE(manager, nullptr);
    // The static Instance must point at this rig's manager, not one left from another scene.
    EXPECT_EQ(CameraRigManager::Instance.Get(), manager);
    ASSERT_EQ(manager->offsetsRotations.size(), 2u);
    ASSERT_NE(manager->shakeNoise, nullptr);
    EXPECT_FALSE(manager->shakeNoise->position.empty());
    EXPECT_FALSE(manager->shakeNoise->rotation.empty());
    auto* driver = main->GetComponent<CameraRigDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->Enabled());
    // The run's camera stays its own.
    Step(10);
    // Still the position set in the fixture, after the frames above.
    ExpectNear(main->transform().Position(), {0.0f, 3.0f, -20.0f});
}

TEST_F(ArenaRigTest, OnceTheDriverIsOnTheRigTakesOverFromThePlaceWithoutAJumpAndFramesTheFlightAfter) {
    Transform* place = arena->FindDeep("Punch Camera");
    // Copied before the driver runs, since the place is the rig's own transform and may move with
    // it.
    Vector3 at = place->Position();
    Quaternion facing = place->Rotation();
    // As the arena stages the punch: the main camera flies to the place, then the driver comes on.
    main->transform().SetPosition(at);
    main->transform().SetRotation(facing);
    // The main camera already stands at the place, so the first driven frame has no distance to
    // cover and any jump shows in the checks below.
    main->GetComponent<CameraRigDriver>()->SetEnabled(true);
    Step();
    ExpectNear(main->transform().Position(), at);
    ExpectNear(main->transform().Forward(), facing * Vector3(0.0f, 0.0f, 1.0f));
    // Looking at the enemy's hips.
    Vector3 toHips = hips->Position() - at;
    // Together with the check against facing, this means the place itself must already be turned
    // to the hips.
    ExpectNear(main->transform().Forward(), Normalized(toHips));

    CameraRigManager::Move(CameraRigManager::Offsets::AfterPunch, 0.25f, Ease::OutSine);
    // Far longer than the quarter second of the move, so the checks see the camera after the
    // change of offset.
    Step(120);
    Vector3 offset = main->transform().Position() - hips->Position();
    // The offset runs from the hips to the camera and toHips the other way, hence the minus. Had
    // the camera stood 2 above the hips, toHips.y would be -2 and the new offset.y would have to
    // exceed 2.
    EXPECT_GT(offset.y, -toHips.y) << "higher";
    EXPECT_GT(glm::length(offset), glm::length(toHips)) << "further back";
    EXPECT_GT(main->transform().Forward().z, 0.0f) << "still looking down the road";
}

} // namespace
