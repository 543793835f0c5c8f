// The arena's camera rig: its framings reached by each move after their length with their ease, the
// shake through the noise channel and its return, dropping the targets, and the driver's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/core/Core.h"
#include "engine/core/Euler.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraRigManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Offsets = CameraRigManager::Offsets;

namespace {

// The two framings differ in x, y and z, by (3, -1, 4), so a move that leaves out an axis shows
// up. Half way on a linear ease is (1.5, 1.5, -4).
const Vector3 kBefore(0.0f, 2.0f, -6.0f), kAfter(3.0f, 1.0f, -2.0f);
const Vector3 kBeforeRot(10.0f, 0.0f, 0.0f), kAfterRot(20.0f, 60.0f, 0.0f);

// Compares axis by axis, so a failure names the axis that is off. The tolerance is absolute, in
// the units of the values compared.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Apart from the name, each profile made here has the same content, so the tests tell calm from
// shaky by comparing pointers.
std::shared_ptr<const NoiseProfile> Profile(const char* name) {
    auto p = std::make_shared<NoiseProfile>();
    p->name = name;
    p->position.push_back({Vector3(1.0f), Vector3(0.1f)});
    return p;
}

class CameraRigManagerTest : public testing_support::GameFixture {
protected:
    // The tween and rig modules are added before the scene is loaded. The virtual camera, follow
    // offset, noise channel and manager share one object, while the driver sits on the separate
    // main camera.
    CameraRigManagerTest() {
        engine->AddModule<TweenModule>();
        engine->AddModule<CameraRigModule>();
        LoadScene([this] {
            GameObject* main = GameObject::Create("Main Camera");
            main->AddComponent<Camera>();
            driver = main->AddComponent<CameraRigDriver>();
            target = &GameObject::Create("Target")->transform();
            GameObject* rig = GameObject::Create("Rig Camera");
            rig->transform().SetEulerAngles(kBeforeRot);
            camera = rig->AddComponent<VirtualCamera>();
            camera->SetFollow(target);
            follow = rig->AddComponent<FollowOffset>();
            follow->damping = Vector3(0.0f);
            noise = rig->AddComponent<NoiseChannel>();
            // This profile and the gain of 0.5 are the resting state that a shake has to give
            // back.
            noise->noiseProfile = calm;
            noise->amplitudeGain = 0.5f;
            manager = rig->AddComponent<CameraRigManager>();
            // Row 0 is the start's framing whatever its label says.
            manager->offsetsRotations = {{Offsets::AfterPunch, kBefore, kBeforeRot},
                                         {Offsets::BeforePunch, kAfter, kAfterRot}};
            manager->shakeNoise = shaky;
            manager->shakeFinishEase = EaseSelection(Ease::InOutSine);
            manager->shakeFinishDuration = 0.5f;
        });
        // currentOffset is static and outlives a test's scene, so it is put back here for each
        // test. The step then runs a first frame before the test body begins.
        CameraRigManager::currentOffset = Offsets::BeforePunch;
        Step();
    }

    Vector3 Rotation() const { return QuaternionToEuler(manager->transform().Rotation()); }

    // Member initialisers run before the constructor's body, so both profiles exist when the scene
    // lambda assigns them.
    std::shared_ptr<const NoiseProfile> calm = Profile("calm"), shaky = Profile("shaky");
    CameraRigDriver* driver = nullptr;
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
    FollowOffset* follow = nullptr;
    NoiseChannel* noise = nullptr;
    CameraRigManager* manager = nullptr;
};

// The offset is compared exactly because the first row's values are taken over as they are, not
// approached by a tween.
TEST_F(CameraRigManagerTest, StartsAtTheFirstRowsOffset) {
    EXPECT_EQ(CameraRigManager::Instance.Get(), manager);
    EXPECT_EQ(follow->followOffset, kBefore);
}

TEST_F(CameraRigManagerTest, EachMoveReachesItsFramingAfterItsLengthWithItsEase) {
    enum class Kind { Move, OnlyPos, OnlyRot };
    struct Case {
        const char* name;
        Kind kind;
        // When true, the call passes neither length nor ease, and the two fields below serve only
        // as the expected defaults.
        bool defaults; // 0.5 s, OutSine
        float duration;
        Ease ease;
    };
    const Case cases[] = {
        {"Move with its defaults", Kind::Move, true, 0.5f, Ease::OutSine},
        {"Move as the punch calls it", Kind::Move, false, 0.25f, Ease::OutSine},
        {"MoveOnlyPos with its defaults", Kind::OnlyPos, true, 0.5f, Ease::OutSine},
        {"MoveOnlyPos linear", Kind::OnlyPos, false, 0.3f, Ease::Linear},
        {"MoveOnlyRot with its defaults", Kind::OnlyRot, true, 0.5f, Ease::OutSine},
        {"MoveOnlyRot in-out", Kind::OnlyRot, false, 0.4f, Ease::InOutQuad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the rig at its end framing, so offset, rotation and currentOffset
        // all go back to the start.
        follow->followOffset = kBefore;
        manager->transform().SetEulerAngles(kBeforeRot);
        CameraRigManager::currentOffset = Offsets::BeforePunch;
        std::function<void()> start = [&] {
            if (c.kind == Kind::Move) {
                if (c.defaults) CameraRigManager::Move(Offsets::AfterPunch);
                else CameraRigManager::Move(Offsets::AfterPunch, c.duration, c.ease);
            } else if (c.kind == Kind::OnlyPos) {
                if (c.defaults) CameraRigManager::MoveOnlyPos(Offsets::AfterPunch);
                else CameraRigManager::MoveOnlyPos(Offsets::AfterPunch, c.duration, c.ease);
            } else {
                if (c.defaults) CameraRigManager::MoveOnlyRot(Offsets::AfterPunch);
                else CameraRigManager::MoveOnlyRot(Offsets::AfterPunch, c.duration, c.ease);
            }
        };
        start();
        bool moves = c.kind != Kind::OnlyRot, turns = c.kind != Kind::OnlyPos;
        // Half way in time: the eased share of the way (the follow offset is a straight line).
        int frames = static_cast<int>(std::lround(c.duration * 60.0f));
        // An odd count splits unevenly: 0.25 s is 15 frames, 7 now and 8 later, so the share is
        // taken at 7/15 and not at one half.
        Step(frames / 2);
        float share = EvaluateEase(c.ease, static_cast<float>(frames / 2) / static_cast<float>(frames));
        if (moves) ExpectNear(follow->followOffset, kBefore + (kAfter - kBefore) * share);
        EXPECT_EQ(CameraRigManager::currentOffset, Offsets::BeforePunch) << "only a completed move counts";
        Step(frames - frames / 2);
        // kAfter stands in the second row, which is labelled BeforePunch, yet a move to AfterPunch
        // must arrive there. Finding the row by its label would end at kBefore and fail here.
        ExpectNear(follow->followOffset, moves ? kAfter : kBefore);
        ExpectNear(Rotation(), turns ? kAfterRot : kBeforeRot, 1e-2f);
        // Moving the position alone or the rotation alone also sets currentOffset once it
        // completes.
        EXPECT_EQ(CameraRigManager::currentOffset, Offsets::AfterPunch);
        // Leaves no tween running that could write over the values the next case resets.
        Tweens::KillAll();
    }
}

TEST_F(CameraRigManagerTest, AShakeHoldsFallsReturnsToTheGainAndProfileBeforeAndIgnoresASecond) {
    // 0.5 s at the full gain, 0.5 s falling to 0 (the library's default ease), then 0.5 s from the
    // shake's gain back to the gain before, with the profile before.
    CameraRigManager::Shake(2.0f, 0.5f);
    // Gain and profile change within the call itself, before any frame has run.
    EXPECT_EQ(noise->amplitudeGain, 2.0f);
    EXPECT_EQ(noise->noiseProfile, shaky);
    // 15 frames are 0.25 s, half of the hold, so the second call falls in the middle of the first
    // shake.
    Step(15);
    CameraRigManager::Shake(9.0f, 5.0f); // ignored: neither restarted nor extended
    EXPECT_EQ(noise->amplitudeGain, 2.0f);
    EXPECT_EQ(noise->noiseProfile, shaky);
    // The first 15 frames end the hold at frame 30, and the next 15 are half of the 30-frame fall.
    Step(15 + 15); // half way down
    EXPECT_NEAR(noise->amplitudeGain, 2.0f * (1.0f - EvaluateEase(Tweens::DefaultEase(), 0.5f)), 1e-4f);
    EXPECT_EQ(noise->noiseProfile, shaky);
    Step(15 + 15); // half way back, with the profile from before
    // The return starts from the shake's gain of 2 again, not from the 0 the fall reached.
    // InOutSine is at one half here, so the gain is 2 - 1.5 * 0.5 = 1.25.
    EXPECT_NEAR(noise->amplitudeGain, 2.0f + (0.5f - 2.0f) * EvaluateEase(Ease::InOutSine, 0.5f), 1e-4f);
    EXPECT_EQ(noise->noiseProfile, calm);
    Step(15);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
    EXPECT_EQ(noise->noiseProfile, calm);

    CameraRigManager::Shake(3.0f, 0.1f); // the first has ended: this one runs
    EXPECT_EQ(noise->amplitudeGain, 3.0f);
    EXPECT_EQ(noise->noiseProfile, shaky);
    // 6 frames of hold and 6 of fall follow the 0.1 s asked for, while the return takes
    // shakeFinishDuration, 30 frames, however short the shake.
    Step(6 + 6 + 30);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
    EXPECT_EQ(noise->noiseProfile, calm);
}

TEST_F(CameraRigManagerTest, EmptyFollowTargetKeepsTheLookAtUnlessAskedToClearIt) {
    for (bool emptyLookAt : {false, true}) {
        SCOPED_TRACE(emptyLookAt);
        // Both targets are set again on each pass, since the pass before has cleared at least the
        // follow target.
        camera->SetFollow(target);
        camera->SetLookAt(target);
        manager->EmptyFollowTarget(emptyLookAt);
        EXPECT_EQ(camera->Follow(), nullptr);
        EXPECT_EQ(camera->LookAt(), emptyLookAt ? nullptr : target);
    }
}

TEST_F(CameraRigManagerTest, ChangeUpdateMethodSetsTheMainCamerasDriverAndBlendsInPhysicsSteps) {
    using Method = CameraRigDriver::UpdateMethod;
    for (Method method : {Method::FixedUpdate, Method::LateUpdate, Method::SmartUpdate, Method::ManualUpdate}) {
        SCOPED_TRACE(static_cast<int>(method));
        // Starts from a different value each time, so the FixedUpdate expected below can only come
        // from the call. It is expected for every method, ManualUpdate included.
        driver->blendUpdateMethod = CameraRigDriver::BlendUpdateMethod::LateUpdate;
        CameraRigManager::ChangeUpdateMethod(method);
        EXPECT_EQ(driver->updateMethod, method);
        EXPECT_EQ(driver->blendUpdateMethod, CameraRigDriver::BlendUpdateMethod::FixedUpdate);
    }
}

} // namespace
