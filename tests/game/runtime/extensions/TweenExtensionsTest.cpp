// The game's tween utilities, stepped in exact frames of 1/32 s.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/runtime/LerpManager.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using VornTemplate::Extensions::TweenExtensions;

namespace {

// Steps the tween helpers in fixed frames and compares values and callback times with ones worked
// by hand. A frame of 1/32 s is exact in binary, so 0.25 s is 8 whole frames and sums don't drift.
// The fixture adds the tween module before loading its scene; Value makes a tween that writes to a
// member, Run turns seconds into frames, and the tests then read the member or the node. Delayed
// loops and timed callbacks run from tables of cases.
constexpr float kDt = 1.0f / 32.0f;

class TweenExtensionsTest : public testing_support::EngineFixture {
protected:
    TweenExtensionsTest() {
        engine->AddModule<TweenModule>();
        LoadScene([this] { body = GameObject::Create("body"); });
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just below a whole
    // number doesn't lose one.
    void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    Tween Value(float to, float duration) {
        return Tweens::To([this](float v) { value = v; }, 0.0f, to, duration);
    }
    GameObject* body = nullptr;
    float value = 0.0f;
};

TEST_F(TweenExtensionsTest, SetEaseTakesALibraryEaseAPresetOrAnOwnCurve) {
    // Presets are looked up in this list, so it is filled before a tween asks for one.
    LerpManager::Instance()->animationCurves = {AnimationCurve::Linear(0, 0, 1, 1),
                                                AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}})};
    float a = 0, b = 0, c = 0;
    TweenExtensions::SetEase(Tweens::To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f), EaseSelection(Ease::InQuad));
    TweenExtensions::SetEase(Tweens::To([&](float v) { b = v; }, 0.0f, 1.0f, 1.0f),
                             EaseSelection(PresetAnimationCurves::InTop1Out0Bounce));
    TweenExtensions::SetEase(Tweens::To([&](float v) { c = v; }, 0.0f, 1.0f, 1.0f),
                             EaseSelection(AnimationCurve::Linear(0, 1, 1, 0)));
    Run(0.5f);
    // InQuad squares the time: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f); // the second preset: up to 1 at half time
    EXPECT_FLOAT_EQ(c, 0.5f);
    Run(0.5f);
    // The curve's last key decides the final value, even though the tween runs towards 1.
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(TweenExtensionsTest, SetEaseReportsAMissingSelectionOrCurve) {
    Tween t = Value(1, 1);
    EXPECT_THROW(TweenExtensions::SetEase(t, nullptr), std::invalid_argument);
    EaseSelection custom(Ease::Linear);
    // Asks for a custom curve on a selection built from a library ease, so there is no curve to
    // use.
    custom.easeOption = EaseOptions::CustomAnimationCurve;
    EXPECT_THROW(TweenExtensions::SetEase(t, custom), std::logic_error);
}

struct HoldCase {
    const char* name;
    bool delayAtStart;
    // value of a linear 0 -> 1 tween of 1 s, with a 0.5 s delay and 2 yoyo loops, at these times
    std::vector<std::pair<float, float>> samples;
    // Two plays of 1 s plus the holds. Without a delay at the start, 1 s of hold makes 3; with it,
    // 0.5 before, 1 between and 0.5 after make 4.
    float length;
};

class LoopsWithDelayTable : public TweenExtensionsTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(LoopsWithDelayTable, PlaysHoldsAndPlaysBack) {
    const HoldCase& c = GetParam();
    Tween t = Value(1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence s = TweenExtensions::SetLoopsWithDelay(t, 0.5f, 2, LoopType::Yoyo, c.delayAtStart);
    EXPECT_FLOAT_EQ(s.Duration(), c.length);
    // The samples are absolute times, so this remembers how far the clock has run and only the
    // difference is stepped.
    float at = 0.0f;
    for (auto [time, expected] : c.samples) {
        Run(time - at);
        at = time;
        EXPECT_NEAR(value, expected, 1e-5f) << "at " << time;
    }
    // Plays out what is left, such as the last 0.5 s of hold in the second case; a finished
    // sequence is no longer active.
    Run(c.length - at);
    EXPECT_FALSE(s.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Holds, LoopsWithDelayTable,
    testing::Values(
        // t forward 0..1, a hold of twice the delay 1..2, t backward 2..3, then no hold.
        HoldCase{"NoDelayAtStart",
                 false,
                 {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.75f, 1.0f}, {2.0f, 1.0f}, {2.5f, 0.5f}, {3.0f, 0.0f}},
                 3.0f},
        // The first play waits one delay; the gap after the backward play is twice the delay too.
        HoldCase{"DelayAtStart",
                 true,
                 {{0.5f, 0.0f}, {1.0f, 0.5f}, {1.5f, 1.0f}, {2.5f, 1.0f}, {3.0f, 0.5f}, {3.5f, 0.0f}},
                 4.0f}),
    [](const testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(TweenExtensionsTest, SetLoopsWithDelayTakesTheTargetOfItsTween) {
    Tween t = Tweens::LocalMoveY(body->transform(), 1.0f, 0.5f);
    // Loops without end at -1, so it stays active until it is killed.
    Sequence s = TweenExtensions::SetLoopsWithDelay(t, 0.25f, -1, LoopType::Restart, false);
    Run(0.25f);
    // Killing by node finds the sequence through the target taken from its tween. The answer is 1,
    // so the inner tween isn't counted separately.
    EXPECT_EQ(Tweens::Kill(body->transform()), 1);
    EXPECT_FALSE(s.IsActive());
}

struct AtTimeCase {
    const char* name;
    float time;
    bool includeLoops;
    int firesAtFrame; // frames of 1/32 s after the call
};

class CallbackAtTimeTable : public TweenExtensionsTest, public testing::WithParamInterface<AtTimeCase> {};

TEST_P(CallbackAtTimeTable, FiresAtItsFractionOfTheDuration) {
    const AtTimeCase& c = GetParam();
    int calls = 0, frame = 0, firedAt = -1;
    // The fraction is held between 0 and 1 and applied to 2 s, or to 1 s when loops are left out.
    // So 0.5 gives frame 32 or 16, 1.5 gives frame 64, and -0.3 fires on the first frame.
    Tween t = Value(1.0f, 1.0f).SetLoops(2); // 1 s a loop, 2 s in all
    Tween same = TweenExtensions::CallbackAtTime(
        t, c.time,
        [&] {
            ++calls;
            firedAt = frame;
        },
        c.includeLoops, false);
    EXPECT_EQ(same, t);
    EXPECT_EQ(calls, 0); // never inside the call
    // Runs past frame 64, the latest one expected, so that a second call would be counted. The
    // callback reads this same frame counter.
    for (frame = 1; frame <= 80; ++frame) Step(1, kDt);
    EXPECT_EQ(calls, 1);
    // One frame of slack covers the step in which the wait runs out.
    EXPECT_NEAR(firedAt, c.firesAtFrame, 1);
}

INSTANTIATE_TEST_SUITE_P(Fractions, CallbackAtTimeTable,
                         testing::Values(AtTimeCase{"AboveOneFiresAtTheEnd", 1.5f, true, 64},
                                         AtTimeCase{"NegativeFiresAtOnce", -0.3f, true, 1},
                                         AtTimeCase{"HalfOfTwoLoopsIsTheFirstLoopsEnd", 0.5f, true, 32},
                                         AtTimeCase{"HalfOfOneLoop", 0.5f, false, 16}),
                         [](const testing::TestParamInfo<AtTimeCase>& info) { return std::string(info.param.name); });

TEST_F(TweenExtensionsTest, CallbackAtTimeIgnoresWhatHappensToItsTween) {
    int calls = 0;
    Tween t = Value(1.0f, 1.0f);
    TweenExtensions::CallbackAtTime(
        t, 0.5f, [&] { ++calls; }, true, false);
    // The callback has a wait of its own, so killing the tween doesn't cancel it.
    t.Kill();
    Run(0.5f);
    EXPECT_EQ(calls, 1);
    // Unscaled when asked: it fires with the game stopped.
    Time::SetTimeScale(0.0f);
    TweenExtensions::CallbackAtTime(
        Value(1.0f, 1.0f).SetIgnoreTimeScale(), 0.25f, [&] { ++calls; }, true, true);
    Run(0.25f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenExtensionsTest, DoMoveRotateEasesBothInOutSineByDefault) {
    GameObject* goal = GameObject::Create("goal");
    goal->transform().SetPosition(Vector3(4, 0, 0));
    goal->transform().SetEulerAngles(Vector3(0, 270, 0)); // -90 folded: the short way from 0
    // No ease is passed, which selects InOutSine for both move and turn.
    Sequence s = TweenExtensions::DoMoveRotate(body->transform(), goal->transform(), 1.0f);
    Run(0.25f);
    float eased = EvaluateEase(Ease::InOutSine, 0.25f);
    EXPECT_NEAR(body->transform().Position().x, 4.0f * eased, 1e-4f);
    // Angles read back between 0 and 360, so a turn of -90 * eased shows as 360 - 90 * eased: with
    // eased about 0.146, roughly 346.8.
    EXPECT_NEAR(body->transform().EulerAngles().y, 360.0f - 90.0f * eased, 1e-2f);
    Run(0.75f);
    // The last frame lands exactly on the goal, so the position is compared without a tolerance.
    EXPECT_EQ(body->transform().Position(), Vector3(4, 0, 0));
    EXPECT_NEAR(body->transform().EulerAngles().y, 270.0f, 1e-2f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenExtensionsTest, DoLocalMoveRotateUsesLocalPlacementAndTargetsTheNode) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vector3(0, 10, 0));
    GameObject* goal = GameObject::Create("goal", &parent->transform());
    goal->transform().SetLocalPosition(Vector3(0, 0, 2));
    body->transform().SetParent(&parent->transform(), false);
    EaseSelection linear(Ease::Linear);
    // The ease goes in by address and replaces the default, so half the time gives half of the
    // local distance of 2.
    TweenExtensions::DoLocalMoveRotate(body->transform(), goal->transform(), 1.0f, &linear);
    Run(0.5f);
    EXPECT_NEAR(body->transform().LocalPosition().z, 1.0f, 1e-5f);
    // The sequence is registered under the node it moves, so it can be found or killed through
    // that node.
    EXPECT_TRUE(Tweens::IsTweening(body->transform()));
}

} // namespace
