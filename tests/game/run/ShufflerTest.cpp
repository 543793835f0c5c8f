// The rig's controller in the game scene, in exact frames and scripted taps: the shuffle's timeline
// with the thrower defaults, the taps it ignores, the throw's early part that refuses gates, the
// status remembered through an injection, the closest thrower, the mutant laid face-up on top of its
// bed by every toss and carried there at rest until something wakes it, and the hand-over that
// nothing undoes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/Bed.h"
#include "game/run/Shuffler.h"
#include "tests/game/run/RunFixture.h"

using namespace engine;
using Status = Shuffler::MutantStatus;

namespace {

class ShufflerTest : public run_test::RunFixture {};

// One frame of slack: a frame boundary decides when a moment is seen.
constexpr double slack = 1.0 / 60.0 + 1e-6;

TEST_F(ShufflerTest, AShuffleThrowsPlacesAndLandsOnTheWrittenTimeline) {
    ASSERT_EQ(Run().mutantStatus, Status::LeftThrower);
    const double s = Run().shuffleDuration;
    const double tap = TapNow();
    EXPECT_EQ(Run().mutantStatus, Status::InAir); // the tap is answered in its own frame
    double placed = -1.0, seqEnd = -1.0;
    ASSERT_TRUE(StepUntil([&] {
        if (placed < 0 && Run().smokeVFX->IsPlaying()) placed = Now();
        if (seqEnd < 0 && !Run().BedThrowSeq().IsActive()) seqEnd = Now();
        return TimeOf("land Right") >= 0 && seqEnd >= 0;
    }));
    // The jump starts in the frame that sees the throw moment, so its own moments count from there.
    const double thrown = TimeOf("throw Left");
    struct Moment {
        const char* what;
        double seen, expected;
    } moments[] = {
        {"throw moment", thrown, tap + 0.021875},
        {"placed moment", placed, thrown + 0.8 * s},
        {"landing", TimeOf("land Right"), thrown + s},
        {"end of the throw sequence", seqEnd, tap + 0.25},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        EXPECT_GE(m.seen, m.expected - 1e-6);
        EXPECT_LT(m.seen, m.expected + slack);
    }
    EXPECT_EQ(Run().mutantStatus, Status::RightThrower);
    EXPECT_FALSE(Body().Hips()->IsKinematic());
}

// Every body of the ragdoll over the bed's cushion and on top of it (none sunk in it, none through
// it), and the mutant face-up.
void ExpectLyingOn(const Bed& bed, const Mutant& mutant) {
    // The cushion, in the bed's frame: 1 across, 1.3 along, its top 0.63 up, pressed in 0.08 at most.
    constexpr float halfAcross = 0.5f, halfAlong = 0.65f, lowestTop = 0.55f;
    for (RigidBody* body : mutant.RagdollRigidBodies()) {
        SCOPED_TRACE(body->gameObject().Name());
        const Vector3 p = bed.transform().InverseTransformPoint(body->transform().Position());
        EXPECT_LT(std::abs(p.x), halfAcross);
        EXPECT_LT(std::abs(p.z), halfAlong);
        EXPECT_GT(p.y, lowestTop);
    }
    EXPECT_GT(glm::dot(mutant.Hips()->transform().Forward(), Vector3(0, 1, 0)), 0.8f) << "face-up";
}

// Every toss lays the mutant on the bed it lands on as it started on the first.
TEST_F(ShufflerTest, EveryTossLandsTheMutantFaceUpOnTopOfTheBedAndWithinIt) {
    for (int toss = 0; toss <= 6; ++toss) {
        SCOPED_TRACE("after " + std::to_string(toss) + " tosses");
        if (toss > 0) {
            const double tap = TapNow();
            ASSERT_TRUE(StepUntil([&] { return TimeOf(toss % 2 ? "land Right" : "land Left", tap) >= 0; }));
        }
        Step(45); // the bed's sink and the settle
        ExpectLyingOn(*(toss % 2 ? Run().rightBed : Run().leftBed), Body());
    }
}

// Still on its bed, the ragdoll rests: every body rides its node, so the rig carries it where it
// goes; a toss, an injection, a cut and a heal each wake it, and it rests again once still.
TEST_F(ShufflerTest, AtRestTheRagdollRidesTheRigAndWakesAtATossAnInjectionACutAndAHeal) {
    // The rig rolls on at its cruising speed meanwhile, as in a run.
    auto roll = [&] {
        Run().transform().SetPosition(Run().transform().Position() + Vector3(0.0f, 0.0f, 5.0f * frame));
        Step();
    };
    auto restsLyingOn = [&](const Bed& bed) {
        for (int i = 0; i < 120 && !Body().Resting(); ++i) roll();
        ASSERT_TRUE(Body().Resting());
        for (RigidBody* body : Body().RagdollRigidBodies()) EXPECT_TRUE(body->IsKinematic());
        for (int i = 0; i < 30; ++i) roll();
        EXPECT_TRUE(Body().Resting());
        ExpectLyingOn(bed, Body());
    };
    restsLyingOn(*Run().leftBed);
    {
        SCOPED_TRACE("a toss");
        const double tap = TapNow();
        EXPECT_FALSE(Body().Resting());
        ASSERT_TRUE(StepUntil([&] { return TimeOf("land Right", tap) >= 0; }));
        restsLyingOn(*Run().rightBed);
    }
    BoneRigidInfo& arm = Body().boneRigidInfos.front();
    const struct {
        const char* what;
        std::function<void()> act;
    } wakers[] = {
        {"an injection", [&] { Body().ChangePart(InjectionOption(Parts::Legs, MutantAnimals::Shark), true); }},
        {"a cut",
         [&] {
             ASSERT_TRUE(Body().MutantCutHelper()->CutPart(arm.bone->transform().Position(),
                                                           arm.colliders.front()->gameObject()));
         }},
        {"a heal", [&] { ASSERT_TRUE(Body().MutantCutHelper()->Heal()); }},
    };
    for (const auto& waker : wakers) {
        SCOPED_TRACE(waker.what);
        waker.act();
        EXPECT_FALSE(Body().Resting());
        EXPECT_FALSE(Body().Hips()->IsKinematic());
        restsLyingOn(*Run().rightBed);
    }
}

TEST_F(ShufflerTest, TapsAreIgnoredInFlightWhileInjectingAfterTheHandOverAndOutsidePlay) {
    struct Case {
        const char* name;
        void (*setUp)(ShufflerTest&);
        Status expected;
    } cases[] = {
        {"InAir",
         [](ShufflerTest& t) {
             t.TapNow();
             t.StepUntil([&t] { return t.TimeOf("throw Left") >= 0; });
         },
         Status::InAir},
        {"Injecting", [](ShufflerTest& t) { t.Run().PrepareToInject(); }, Status::Injecting},
        {"Menu", [](ShufflerTest&) { GameManager::gameStatus = GameManager::GameStatus::Menu; }, Status::LeftThrower},
        {"Fail", [](ShufflerTest&) { GameManager::gameStatus = GameManager::GameStatus::Fail; }, Status::LeftThrower},
        {"Success", [](ShufflerTest&) { GameManager::gameStatus = GameManager::GameStatus::Success; },
         Status::LeftThrower},
        {"ToFinal", [](ShufflerTest& t) { t.Run().mutantStatus = Status::ToFinal; }, Status::ToFinal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run().mutantStatus, Status::LeftThrower);
        c.setUp(*this);
        trace.clear();
        TapNow();
        Step();
        EXPECT_EQ(Run().mutantStatus, c.expected);
        EXPECT_EQ(TimeOf("throw Left"), -1.0);
        EXPECT_EQ(TimeOf("throw Right"), -1.0);
        // Back at rest on the left, in play, for the next case.
        StepUntil([&] { return !Run().ShuffleTween().IsPlaying(); });
        GameManager::gameStatus = GameManager::GameStatus::Play;
        if (Run().mutantStatus == Status::Injecting) {
            Run().Continue();
            Step(12);
        }
        if (Run().mutantStatus == Status::RightThrower) {
            TapNow();
            StepUntil([&] { return Run().mutantStatus == Status::LeftThrower; });
        }
    }
}

TEST_F(ShufflerTest, GatesAreRefusedInTheFirstThreeQuartersOfTheThrowAndLetInFromThen) {
    const InjectionOption shark(Parts::Arms, MutantAnimals::Shark);
    EXPECT_TRUE(Run().ShuffleTweenLetsInject());
    EXPECT_TRUE(Body().CanInject(shark));
    const double tap = TapNow();
    bool sawRefused = false;
    while (Now() < tap + 0.3) {
        const double since = Now() - tap;
        SCOPED_TRACE(since);
        if (since < 0.1875 - 1e-6) {
            EXPECT_FALSE(Run().ShuffleTweenLetsInject());
            EXPECT_FALSE(Body().CanInject(shark));
            sawRefused = true;
        } else {
            EXPECT_TRUE(Run().ShuffleTweenLetsInject());
            EXPECT_TRUE(Body().CanInject(shark));
        }
        Step();
    }
    EXPECT_TRUE(sawRefused);
}

TEST_F(ShufflerTest, AnInjectionMetAtRestRestoresTheThrowerAndLetsTapsIn) {
    Run().PrepareToInject();
    EXPECT_EQ(Run().mutantStatus, Status::Injecting);
    Step();
    Run().Continue();
    Step(static_cast<int>(0.1f * 60.0f) + 1);
    EXPECT_EQ(Run().mutantStatus, Status::LeftThrower);
    TapNow();
    EXPECT_EQ(Run().mutantStatus, Status::InAir);
}

TEST_F(ShufflerTest, ATossAfterAnInjectionBringsTheCameraBackAtOnce) {
    const Vector3 start = Camera::Main()->transform().LocalPosition();
    Run().PrepareToInject();
    Step(static_cast<int>(Run().cameraMoveDuration * 60.0f) + 2);
    ASSERT_GT(glm::distance(Camera::Main()->transform().LocalPosition(), start), 0.5f) << "moved in on the thrower";
    Run().Continue();
    Step(static_cast<int>(Run().slowDownDuration * 60.0f) + 2);
    ASSERT_EQ(Run().mutantStatus, Status::LeftThrower);
    // Long before the camera's own return (waitBeforeCamReturn after Continue).
    TapNow();
    Step(static_cast<int>(Run().cameraMoveDuration * 60.0f) + 2);
    EXPECT_LT(glm::distance(Camera::Main()->transform().LocalPosition(), start), 0.01f);
}

TEST_F(ShufflerTest, AnInjectionMetInFlightLandsInjectingAndRestoresTheThrowerFlownTo) {
    TapNow();
    ASSERT_TRUE(StepUntil([&] { return TimeOf("throw Left") >= 0; }));
    Run().PrepareToInject();
    // The camera moves in on the thrower flown to, where the part changes, not the one just left.
    Step(static_cast<int>(Run().cameraMoveDuration * 60.0f) + 2);
    const Vector3 goal = Run().rightBed->myTarget->LocalPosition() + Run().offsetFromTarget;
    EXPECT_LT(glm::distance(Camera::Main()->transform().LocalPosition(), goal), 0.05f);
    ASSERT_TRUE(StepUntil([&] { return TimeOf("land Right") >= 0; }));
    EXPECT_EQ(Run().mutantStatus, Status::Injecting);
    // A second gate while the first still injects keeps what the first remembered.
    Run().PrepareToInject();
    Run().Continue();
    Step(7);
    EXPECT_EQ(Run().mutantStatus, Status::RightThrower);
}

TEST_F(ShufflerTest, ContinueCompletingInFlightRestoresTheStatusBeforeTheLandingAndTapsActAtOnce) {
    TapNow();
    ASSERT_TRUE(StepUntil([&] { return TimeOf("throw Left") >= 0; }));
    Run().PrepareToInject();
    Run().Continue();
    Step(7);
    ASSERT_TRUE(Run().ShuffleTween().IsPlaying()) << "the mutant still flies";
    EXPECT_EQ(Run().mutantStatus, Status::RightThrower);
    TapNow();
    EXPECT_EQ(Run().mutantStatus, Status::InAir);
    ASSERT_TRUE(StepUntil([&] { return TimeOf("throw Right") >= 0; }));
}

TEST_F(ShufflerTest, TheClosestThrowerIsTheRightOneOnATie) {
    RigidBody& hips = *Body().Hips();
    hips.SetKinematic(true);
    const Vector3 left = Run().leftBed->transform().Position();
    const Vector3 right = Run().rightBed->transform().Position();
    struct Case {
        float along; // 0 at the left bed, 1 at the right one
        Bed* expected;
    } cases[] = {{0.2f, Run().leftBed}, {0.5f, Run().rightBed}, {0.8f, Run().rightBed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.along);
        hips.SetPosition(left + (right - left) * c.along + Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(Run().GetClosestThrowingBed(), c.expected);
    }
}

TEST_F(ShufflerTest, TheHandOverToTheArenaStaysThroughALandingAndAContinue) {
    TapNow();
    ASSERT_TRUE(StepUntil([&] { return TimeOf("throw Left") >= 0; }));
    Run().PrepareToInject();
    Run().mutantStatus = Status::ToFinal;
    Run().Continue();
    ASSERT_TRUE(StepUntil([&] { return TimeOf("land Right") >= 0; }));
    Step(10);
    EXPECT_EQ(Run().mutantStatus, Status::ToFinal);
}

// The hand-over to the arena met at rest and in mid-jump: ToFinal at once, taps ignored, the rig
// stopped after 0.25 s, no landing step for a jump in flight, and the mutant standing at the point
// with the animator running "Idle" when the arrival fires, once.
class HandOverTest : public run_test::RunFixture, public testing::WithParamInterface<bool> {};

TEST_P(HandOverTest, EndsStandingAtThePointWithTheAnimatorRunning) {
    if (GetParam()) {
        TapNow();
        ASSERT_TRUE(StepUntil([&] { return TimeOf("throw Left") >= 0; }));
    }
    auto* follower = Run().GetComponent<PathFollower>();
    follower->speed = 6.0f;
    GameObject* point = GameObject::Create("Standing Point");
    const Vector3 spot = Body().transform().Position() + Vector3(0.0f, 0.0f, 6.0f);
    point->transform().SetPosition(spot);
    int arrivals = 0;
    Run().ToFinal(point->transform(), [&] { ++arrivals; });
    EXPECT_EQ(Run().mutantStatus, Status::ToFinal);
    TapNow();
    Step(static_cast<int>(0.25f * 60.0f) + 1);
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    EXPECT_EQ(TimeOf("throw Right"), -1.0);
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }, 4.0f));
    Step(10);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(TimeOf("land Right"), -1.0);
    EXPECT_EQ(Run().mutantStatus, Status::ToFinal);
    EXPECT_EQ(Body().transform().Parent(), nullptr);
    EXPECT_LT(glm::distance(Body().transform().Position(), spot), 1e-3f);
    EXPECT_TRUE(Body().BodyAnimator()->Enabled());
    EXPECT_FALSE(Body().RagdollActiveness());
}

TEST_F(ShufflerTest, WithBothLegsCutTheMutantStandsNoLegsYOffsetUnderThePointAndWithOneAtItsHeight) {
    struct Case {
        const char* name;
        std::vector<PartDirection> cut;
        float below;
    } cases[] = {{"one leg cut", {PartDirection::Left}, 0.0f},
                 {"both legs cut", {PartDirection::Left, PartDirection::Right}, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene([] { content::BuildGameScene(); }, content::gameSceneName);
        Step(3);
        GameManager::instance->StartGame();
        Run().GetComponent<PathFollower>()->SetEnabled(false);
        Step(30);
        for (BoneRigidInfo* bone : Body().GetBoneRigidInfos(Parts::Legs))
            for (PartDirection side : c.cut)
                if (bone->partDirection == side) bone->Cut(true);
        GameObject* point = GameObject::Create("Standing Point");
        const Vector3 spot = Body().transform().Position() + Vector3(0.0f, 0.0f, 6.0f);
        point->transform().SetPosition(spot);
        bool arrived = false;
        Run().ToFinal(point->transform(), [&] { arrived = true; });
        ASSERT_TRUE(StepUntil([&] { return arrived; }, 4.0f));
        EXPECT_NEAR(Body().transform().Position().y, spot.y - c.below, 1e-3f);
    }
}

// A gate's injection still running when the rig reaches the arena: its Continue comes after the
// hand-over and must neither hand the mutant back to a thrower (a tap would throw it out of the
// arena) nor drive the rig on past the road's end.
TEST_F(ShufflerTest, AnInjectionEndingAfterTheHandOverLeavesTheMutantToTheArena) {
    auto* follower = Run().GetComponent<PathFollower>();
    follower->speed = 5.0f;
    Run().PrepareToInject();
    GameObject* point = GameObject::Create("Standing Point");
    point->transform().SetPosition(Body().transform().Position() + Vector3(0.0f, 0.0f, 6.0f));
    Run().ToFinal(point->transform(), [] {});
    Step(static_cast<int>(0.25f * 60.0f) + 1); // the rig has come to its stop
    Run().Continue();
    Step(static_cast<int>((Run().slowDownDuration + Run().waitBeforeCamReturn) * 60.0f) + 10);
    EXPECT_EQ(Run().mutantStatus, Status::ToFinal);
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    TapNow();
    EXPECT_EQ(TimeOf("throw Left"), -1.0);
}

INSTANTIATE_TEST_SUITE_P(AtRestAndInMidJump, HandOverTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "MidJump" : "AtRest"; });

TEST_F(ShufflerTest, TheRigStopsWhenTheGameEnds) {
    auto* follower = Run().GetComponent<PathFollower>();
    follower->speed = 5.0f;
    GameManager::Fail(0.0f);
    Step(2);
    Step(static_cast<int>(Run().slowDownDuration * 60.0f) + 1);
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
}

} // namespace
