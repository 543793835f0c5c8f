// Motions on scene nodes: moves, rotations (fast and beyond 360), scale, colour and alpha through
// a getter and a setter, the jump and the position shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::kDt;

namespace {

// Starts motions on the fixture's body and compares the pose or colour read back with values
// worked out by hand. A test builds a tween, steps the engine with Run or Step so that the module
// advances it, then reads the transform or the captured variable. T() looks the transform up
// through body on each call, so it must not be used once body has been destroyed.
class MotionTest : public tween_test::TweenFixture {
protected:
    Transform& T() { return body->transform(); }
};

TEST_F(MotionTest, MovesInWorldAndLocalSpace) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    T().SetParent(&parent->transform(), false);
    Tweens::Move(T(), Vector3(12, 0, 0), 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    // Move aims at a world position: world x 12 under a parent at x 10 leaves local x 2.
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 2.0f);
    Tweens::LocalMove(T(), Vector3(0, 3, 0), 0.5f);
    Tweens::Scale(T(), 2.0f, 0.5f);
    Run(0.5f);
    EXPECT_EQ(T().LocalPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(T().LocalScale(), Vector3(2.0f));
    Tweens::LocalMoveY(T(), -0.25f, 0.5f).SetRelative();
    Run(0.5f);
    // The relative target is added to the start, 3 - 0.25 = 2.75; taken as absolute it would end
    // at -0.25.
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 2.75f);
}

struct RotateCase {
    const char* name;
    float from, to;
    RotateMode mode;
    float atHalf; // y angle read back half way, in [0, 360)
};

class RotateTable : public MotionTest, public testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTable, TurnsAboutYAsTheModeSays) {
    const RotateCase& c = GetParam();
    T().SetEulerAngles(Vector3(0, c.from, 0));
    Tweens::Rotate(T(), Vector3(0, c.to, 0), 1.0f, c.mode).SetEase(Ease::Linear);
    Run(0.5f);
    float y = T().EulerAngles().y;
    // Distance on a circle: a reading of 359.995 against an expected 0 differs by 0.005, not by
    // 359.995, so the smaller of the two arcs is compared.
    EXPECT_NEAR(std::min(std::fabs(y - c.atHalf), 360.0f - std::fabs(y - c.atHalf)), 0.0f, 1e-2f) << y;
    Run(0.5f);
    // Read-back angles lie in [0, 360), so the target is folded the same way: 450 becomes 90 and
    // -90 becomes 270.
    float end = WrapAngle360(c.to);
    y = T().EulerAngles().y;
    EXPECT_NEAR(std::min(std::fabs(y - end), 360.0f - std::fabs(y - end)), 0.0f, 1e-2f);
}

// Fast turns by the shorter arc: 10 to 350 is -20 degrees, so half way is 0, and 350 to 30 is +40,
// so half way is 370, read as 10. FastBeyond360 keeps the full difference: 0 to 540 passes 270
// half way, and 90 to -90 turns by -180 through 0.
INSTANTIATE_TEST_SUITE_P(Rotations, RotateTable,
                         testing::Values(RotateCase{"FastTakesTheShortWayDown", 10, 350, RotateMode::Fast, 0},
                                         RotateCase{"FastTakesTheShortWayUp", 350, 30, RotateMode::Fast, 10},
                                         RotateCase{"FastFoldsTargetsBeyond360", 0, 450, RotateMode::Fast, 45},
                                         RotateCase{"Beyond360TurnsTheFullWay", 0, 540, RotateMode::FastBeyond360, 270},
                                         RotateCase{"Beyond360Negative", 90, -90, RotateMode::FastBeyond360, 0}),
                         [](const testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

TEST_F(MotionTest, LocalRotateTurnsRelativeToTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetEulerAngles(Vector3(0, 90, 0));
    T().SetParent(&parent->transform(), false);
    Tweens::LocalRotate(T(), Vector3(0, 0, 40), 0.5f);
    Run(0.5f);
    EXPECT_NEAR(T().LocalEulerAngles().z, 40.0f, 1e-3f);
    EXPECT_NEAR(T().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(MotionTest, ColourAndAlphaThroughAGetterAndSetter) {
    Color tint(1, 0, 0, 1);
    auto get = [&] { return tint; };
    auto set = [&](Color c) { tint = c; };
    Tweens::ColorTo(*body, get, set, Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.b, 0.5f);
    Run(0.25f);
    // The colour tween has just finished on opaque blue, so the fade starts from alpha 1 and
    // stands at 0.5 after half of its time.
    Tweens::FadeTo(*body, get, set, 0.0f, 0.5f).SetEase(Ease::Linear);
    tint.g = 0.7f; // red, green and blue stay as they are while the alpha moves
    Run(0.25f);
    EXPECT_EQ(tint, Color(0, 0.7f, 1, 0.5f));
    Destroy(body);
    Step(1, kDt); // the destruction takes effect at the end of this frame
    // Sampled after the frame that removes the body, since the fade may still move during that
    // frame; from here on the alpha must not change.
    float alpha = tint.a;
    Run(0.5f);
    EXPECT_EQ(tint.a, alpha); // died with its target
    EXPECT_GT(alpha, 0.0f);
}

TEST_F(MotionTest, JumpLandsExactlyOnItsEndAfterRisingByItsPower) {
    T().SetPosition(Vector3(1, 0.5f, 0));
    const Vector3 end(5, 0.5f, -2);
    Sequence jump = Tweens::Jump(T(), end, 2.0f, 1, 1.0f);
    float highest = -1e9f;
    float highestAt = 0.0f;
    // 32 frames of 1/32 s cover the whole second of the jump, so the last pass also sees the
    // landing.
    for (int f = 1; f <= 32; ++f) {
        Step(1, kDt);
        if (T().Position().y > highest) {
            highest = T().Position().y;
            highestAt = T().Position().x;
        }
    }
    EXPECT_EQ(T().Position(), end);
    // Start and end share the height 0.5, so the peak is that height plus the power of 2; the
    // tolerance allows for sampling the arc once a frame.
    EXPECT_NEAR(highest, 0.5f + 2.0f, 0.02f);
    EXPECT_GT(highestAt, 1.0f);
    EXPECT_LT(highestAt, 5.0f);
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(MotionTest, JumpWithSeveralHopsAndDriftToTheEndHeight) {
    int ups = 0;
    float last = 0.0f;
    bool rising = false;
    Tweens::LocalJump(T(), Vector3(0, 1, 0), 1.0f, 3, 1.5f).SetEase(Ease::Linear);
    for (int f = 0; f < 48; ++f) {
        Step(1, kDt);
        float y = T().LocalPosition().y;
        // Counts changes from not rising to rising, so a hop adds one however many frames its
        // climb takes. Three hops in 48 frames give 16 frames to a hop.
        if (y > last && !rising) ++ups;
        rising = y > last;
        last = y;
    }
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(T().LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(MotionTest, JumpAppendedToASequenceStartsWhereTheBodyLiesByThen) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Jump(T(), Vector3(2, 0, 0), 1.0f, 1, 0.5f))
        .AppendInterval(0.25f)
        .Append(Tweens::Move(T(), Vector3(2, 0, 4), 0.5f).SetEase(Ease::Linear));
    Run(0.75f);
    EXPECT_EQ(T().Position(), Vector3(2, 0, 0));
    Run(0.25f);
    EXPECT_FLOAT_EQ(T().Position().z, 2.0f);
    // Shows where the appended move began: had it kept the x of 0 from when it was built, x would
    // be 1 half way to 2.
    EXPECT_FLOAT_EQ(T().Position().x, 2.0f);
}

TEST_F(MotionTest, ShakeStaysWithinItsStrengthAndEndsExactlyWhereItBegan) {
    const Vector3 start(3, 1, -2);
    T().SetLocalPosition(start);
    Tweens::ShakePosition(T(), 1.0f, Vector3(0.5f, 1.0f, 0.25f), 10, 90.0f, true);
    float moved = 0.0f;
    for (int f = 0; f < 32; ++f) {
        Step(1, kDt);
        Vector3 d = T().LocalPosition() - start;
        EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 1.0f + 1e-5f);
        EXPECT_LE(std::fabs(d.z), 0.25f + 1e-5f);
        moved = std::max(moved, glm::length(d));
        // The 32nd frame completes the shake and must restore the start exactly, so the check for
        // movement stops one frame earlier.
        if (f < 31) {
            EXPECT_NE(T().LocalPosition(), start) << f;
        }
    }
    EXPECT_GT(moved, 0.2f);
    EXPECT_EQ(T().LocalPosition(), start);
}

TEST_F(MotionTest, ShakeIsTheSameForTheSameSeed) {
    auto path = [this] {
        // Seeded before the shake is made, and the position is reset too, so both runs begin from
        // the same state. The 16 frames below span the full 0.5 s, so the first shake is over
        // before the second begins.
        Random::InitState(99);
        T().SetLocalPosition(Vector3(0));
        Tweens::ShakePosition(T(), 0.5f, 1.0f, 20);
        std::vector<Vector3> out;
        for (int f = 0; f < 16; ++f) {
            Step(1, kDt);
            out.push_back(T().LocalPosition());
        }
        return out;
    };
    EXPECT_EQ(path(), path());
}

} // namespace
