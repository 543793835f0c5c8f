// The camera's moves: to named places and nodes, rotation or position alone, world or local, the
// default length and ease, which row a place takes, a place's field of view, and a place without a row.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Place = CameraManager::Positions;

namespace {

float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

class CameraManagerTest : public testing_support::GameFixture {
protected:
    CameraManagerTest() {
        engine->AddModule<TweenModule>();
        CameraManager::currentPos = Place::Start;
        LoadScene([this] {
            // The camera rides a rig that stands away from the origin and is turned.
            rig = &GameObject::Create("Rig")->transform();
            rig->SetPosition({10.0f, 0.0f, 0.0f});
            rig->SetEulerAngles({0.0f, 90.0f, 0.0f});
            camera = &GameObject::Create("Main Camera", rig)->transform();
            manager = camera->gameObject().AddComponent<CameraManager>();
            manager->defaultDuration = 0.5f;
            manager->defaultEase = EaseSelection(Ease::Linear);
            start = Node("CamStartPos", {0.0f, 2.0f, -3.0f}, {20.0f, 0.0f, 0.0f});
            fight = Node("CamFightPos", {1.0f, 4.0f, -6.0f}, {35.0f, 10.0f, 0.0f});
            decoy = Node("CamDecoy", {-5.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
            manager->posInfos = {{Place::Start, start}, {Place::Fight, fight}, {Place::Fight, decoy}};
        });
    }
    // A place node beside the camera, under the rig.
    Transform* Node(const char* name, Vector3 local, Vector3 euler) {
        Transform* t = &GameObject::Create(name, rig)->transform();
        t->SetLocalPosition(local);
        t->SetLocalEulerAngles(euler);
        return t;
    }

    Transform* rig = nullptr;
    Transform* camera = nullptr;
    Transform* start = nullptr;
    Transform* fight = nullptr;
    Transform* decoy = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, AMoveToAPlaceLandsOnItsFirstRowAndThenSetsCurrentPos) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        CameraManager::currentPos = Place::Start;
        camera->SetLocalPosition(Vector3(0.0f));
        camera->SetLocalRotation(IdentityRotation());
        Sequence s = CameraManager::Move(Place::Fight, 0.0f, nullptr, local);
        EXPECT_FLOAT_EQ(s.Duration(), 0.5f); // a length of exactly 0 takes the default
        StepSeconds(0.25f);
        EXPECT_EQ(CameraManager::currentPos, Place::Start);
        StepSeconds(0.3f);
        EXPECT_LT(Distance(camera->Position(), fight->Position()), 1e-4f); // the first Fight row, not the decoy
        EXPECT_GT(std::abs(glm::dot(camera->Rotation(), fight->Rotation())), 1.0f - 1e-5f);
        EXPECT_EQ(CameraManager::currentPos, Place::Fight);
    }
}

TEST_F(CameraManagerTest, LengthsOtherThanZeroAreUsedAsGivenAndAGivenEaseWins) {
    struct Case {
        float asked, used;
    };
    // A negative length is handed on as given too; the tween library makes it an instant move.
    for (Case c : {Case{0.0f, 0.5f}, Case{1e-4f, 1e-4f}, Case{2.0f, 2.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_FLOAT_EQ(CameraManager::MoveOnlyPos(Vector3(1.0f), c.asked).Duration(), c.used);
        Tweens::KillAll();
    }
    // OutQuad halfway has gone three quarters of the way; the default (Linear) half.
    EaseSelection outQuad(Ease::OutQuad);
    camera->SetPosition(Vector3(0.0f));
    CameraManager::MoveOnlyPos(Vector3(0.0f, 0.0f, 4.0f), 1.0f, &outQuad);
    StepSeconds(0.5f);
    EXPECT_NEAR(camera->Position().z, 3.0f, 0.1f);
    Tweens::KillAll();
    camera->SetPosition(Vector3(0.0f));
    CameraManager::MoveOnlyPos(Vector3(0.0f, 0.0f, 4.0f), 1.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(camera->Position().z, 2.0f, 0.1f);
}

TEST_F(CameraManagerTest, MovesByValueOrNodeLeaveCurrentPosAlone) {
    CameraManager::MoveOnlyPos(Vector3(3.0f, 1.0f, 2.0f), 0.2f, nullptr, true);
    CameraManager::MoveOnlyRot(Vector3(0.0f, 45.0f, 0.0f), 0.2f, nullptr, true);
    StepSeconds(0.3f);
    EXPECT_LT(Distance(camera->LocalPosition(), {3.0f, 1.0f, 2.0f}), 1e-4f);
    EXPECT_NEAR(camera->LocalEulerAngles().y, 45.0f, 1e-3f);
    CameraManager::Move(*decoy, 0.2f);
    StepSeconds(0.3f);
    EXPECT_LT(Distance(camera->Position(), decoy->Position()), 1e-4f);
    EXPECT_EQ(CameraManager::currentPos, Place::Start);
    // By place name, rotation or position alone, each sets it.
    CameraManager::MoveOnlyRot(Place::Fight, 0.2f);
    StepSeconds(0.3f);
    EXPECT_EQ(CameraManager::currentPos, Place::Fight);
    EXPECT_LT(Distance(camera->Position(), decoy->Position()), 1e-4f); // the position stayed
    CameraManager::MoveOnlyPos(Place::Start, 0.2f, nullptr, true);
    StepSeconds(0.3f);
    EXPECT_EQ(CameraManager::currentPos, Place::Start);
    EXPECT_LT(Distance(camera->Position(), start->Position()), 1e-4f);
}

TEST_F(CameraManagerTest, APlacesFieldOfViewTurnsWithTheMoveAndAPlaceWithoutOneLeavesTheLens) {
    auto* lens = camera->gameObject().AddComponent<Camera>();
    lens->fieldOfView = 60.0f;
    manager->posInfos[1].fieldOfView = 20.0f;
    CameraManager::Move(Place::Fight, 1.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(lens->fieldOfView, 40.0f, 1.0f); // halfway, as the position is
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 20.0f);
    CameraManager::Move(Place::Start, 0.2f);
    CameraManager::Move(*decoy, 0.2f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 20.0f);
    CameraManager::MoveFieldOfView(75.0f, 0.2f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 75.0f);

    // A lens to turn where the manager's object has no camera is a set-up error.
    Destroy(lens);
    StepSeconds(0.02f);
    EXPECT_THROW(CameraManager::Move(Place::Fight, 0.5f), DataError);
    EXPECT_THROW(CameraManager::MoveFieldOfView(60.0f, 0.5f), DataError);
    EXPECT_FALSE(Tweens::IsTweening(*camera));
    EXPECT_NO_THROW(CameraManager::Move(Place::Start, 0.5f));
}

TEST_F(CameraManagerTest, APlaceWithoutARowIsASetUpErrorAndStartsNoMove) {
    manager->posInfos = {{Place::Start, start}};
    try {
        CameraManager::Move(Place::Fight, 0.5f);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "Main Camera");
        EXPECT_EQ(e.field, "CameraManager.posInfos");
        EXPECT_EQ(e.problem, "no row for the place Fight");
    }
    EXPECT_FALSE(Tweens::IsTweening(*camera));
}

} // namespace
