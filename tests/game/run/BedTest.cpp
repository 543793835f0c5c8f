// The thrower in the game scene: a throw's moments with the defaults, the collider rebaked only after
// a weight step larger than minDiffToBakeMesh, timeBeforeBake later, and the hand's throw and dip.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "game/run/Bed.h"
#include "game/run/Hand.h"
#include "tests/game/run/RunFixture.h"

using namespace engine;

namespace {

class BedTest : public run_test::RunFixture {};

TEST_F(BedTest, AThrowFiresReleasesBendsAndEndsOnTime) {
    Bed& bed = *Run().leftBed; // pressed down under the mutant
    ASSERT_GT(bed.DownBlend(), 30.0f);
    const float startBend = bed.ThrowBlend();
    const double called = Now();
    // -1 stands for "not seen yet", so the loop keeps only the first frame in which each moment
    // shows.
    double fired = -1.0, released = -1.0, peak = -1.0, peakWeight = 0.0;
    Sequence seq = bed.Throw([&] { fired = Now(); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    while (seq.IsActive()) {
        Step();
        if (released < 0 && bed.DownBlend() <= 1e-3f) released = Now();
        if (bed.ThrowBlend() > peakWeight) peakWeight = bed.ThrowBlend(), peak = Now();
    }
    // Moments are seen only at the end of a step, so they may be off by up to one frame; the small
    // extra absorbs rounding.
    const double slack = 1.0 / 60.0 + 1e-6;
    struct Moment {
        const char* what;
        double seen, expected;
    } moments[] = {{"callback", fired, 0.021875}, {"Down at 0", released, 0.0625}, {"bend's peak", peak, 0.125}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        EXPECT_GE(m.seen - called, m.expected - slack);
        EXPECT_LT(m.seen - called, m.expected + slack);
    }
    EXPECT_GT(peakWeight, 95.0);
    EXPECT_NEAR(bed.ThrowBlend(), startBend, 1e-3f);
    EXPECT_LT(Now() - called, 0.25 + slack);
}

TEST_F(BedTest, OnlyAStepLargerThanTheThresholdRebakesTheColliderAfterTheDelay) {
    Bed& bed = *Run().rightBed;
    auto* collider = bed.GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    struct Case {
        float step;
        bool rebakes;
    } cases[] = {{0.0f, false}, {2.5f, false}, {2.6f, true}, {-30.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Step(3);
        // A rebake is recognised by the collider holding another mesh object, not by comparing
        // vertices.
        const ColliderMesh* before = collider->SharedMesh().get();
        bed.placedBlendTo = bed.DownBlend() + c.step;
        bed.Placed(0.001f); // the whole step in the next frame
        Step();
        EXPECT_EQ(collider->SharedMesh().get(), before) << "not before timeBeforeBake";
        Step(2);
        EXPECT_EQ(collider->SharedMesh().get() != before, c.rebakes);
    }
}

TEST_F(BedTest, AHandFiresAtAThirdOfItsRollAndComesBackFromItsDipAndLift) {
    GameObject* go = GameObject::Create("Hand", &Run().transform());
    auto* hand = go->AddComponent<Hand>();
    hand->throwYOffset = 0.3f;
    const Vector3 start = go->transform().LocalPosition();
    const double called = Now();
    double fired = -1.0;
    hand->Throw([&] { fired = Now(); });
    // Started while the throw still runs, so the two movements overlap and must still add up to no
    // lasting offset.
    hand->Placed(0.25f);
    StepSeconds(0.3f);
    EXPECT_GE(fired - called, 0.0875 - 1.0 / 60.0 - 1e-6);
    EXPECT_LT(fired - called, 0.0875 + 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(glm::length(go->transform().LocalPosition() - start), 0.0f, 1e-4f);
}

} // namespace
