// Single tweens: start values, delays, loops with their overflow, queries, callbacks, time, kills,
// and motions of every size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::kDt;

namespace {

// Runs tweens on their own, outside a sequence, and compares the value they write with the one
// worked out for the elapsed time. Value sends its result to the field `value`; Run and Step then
// advance the engine, and their times add up within a test. The two fixtures derived from this
// class repeat one test body over a table, once for loop settings and once for setters of
// different sizes. A finished tween is killed by default, so tests that query one after its end
// turn that off first.
class TweenTest : public tween_test::TweenFixture {
protected:
    // Keeps the default ease, so a test that expects values in proportion to time has to set
    // Ease::Linear itself.
    Tween Value(float from, float to, float duration) {
        return Tweens::To([this](float v) { value = v; }, from, to, duration);
    }
    float value = 0.0f;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    Tween t = Value(0, 8, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f); // OutQuad(0.5) = 0.75
    Run(0.5f);
    // Compared exactly: the last step must leave the end value itself and not an interpolation
    // close to it.
    EXPECT_EQ(value, 8.0f);
    EXPECT_FALSE(t.IsActive()); // auto-killed at completion
}

TEST_F(TweenTest, StartIsReadAtCreationAndRelativeAddsToIt) {
    value = 2.0f;
    // The getter is read at creation and gives 2, so half way to 10 is 6. Read on the first frame
    // it would give 100, and the value here would be 55. An item of a sequence differs: it reads
    // its start when the playhead reaches it.
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    value = 100.0f; // changes after creation do not move the start
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f);

    float x = 1.0f;
    // Relative makes the 3 a distance from the start and not the end: 1 + 3 = 4.
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 4.0f);
}

TEST_F(TweenTest, DelayWaitsThenCarriesItsOverflow) {
    Value(0, 1, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.5f);
    EXPECT_EQ(value, 0.0f); // not applied yet
    Run(0.25f);
    // 0.75 s less the 0.5 s delay leaves 0.25 of the 1 s motion.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// One row of the loop table. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct LoopCase {
    const char* name;
    // -1 repeats without end.
    int loops;
    LoopType type;
    float at;       // seconds after start
    float expected; // value of a linear 0 -> 1 over 1 s
    // Loops finished by `at`, the last one included: 3 for a tween of three loops at its end.
    int completed;
};

class LoopTable : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTable, ValueAndLoopsCompleted) {
    const LoopCase& c = GetParam();
    // Auto-kill is off because some rows stop exactly at the end, where a killed handle could no
    // longer report its loops.
    Tween t = Value(0, 1, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).SetAutoKill(false);
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-5f);
    EXPECT_EQ(t.CompletedLoops(), c.completed);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTable,
                         testing::Values(LoopCase{"RestartSecondLoop", 3, LoopType::Restart, 1.25f, 0.25f, 1},
                                         LoopCase{"RestartEnd", 3, LoopType::Restart, 3.0f, 1.0f, 3},
                                         LoopCase{"YoyoBackwards", 2, LoopType::Yoyo, 1.25f, 0.75f, 1},
                                         LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 2.0f, 0.0f, 2},
                                         LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 3.0f, 1.0f, 3},
                                         LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 5.5f, 0.5f, 5},
                                         LoopCase{"EndlessRestart", -1, LoopType::Restart, 7.75f, 0.75f, 7}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoMirrorsTheEase) {
    Value(0, 1, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0625f);
    Run(1.0f); // 0.25 s into the backward loop: the value of 0.75 forward
    // 0.75 squared. If the ease were applied afresh to the way back, the value would be 1 - 0.0625
    // = 0.9375.
    EXPECT_FLOAT_EQ(value, 0.5625f);
}

TEST_F(TweenTest, OneStepAcrossSeveralLoopsCarriesTheOverflow) {
    // Unscaled, so the frame is not capped at a third of a second.
    Tween t = Value(0, 1, 0.25f).SetEase(Ease::Linear).SetLoops(4).SetIgnoreTimeScale();
    Step(1, 0.625f); // 2.5 loops in one frame
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    // 1.25 s in all against a length of 1 s; the excess must not carry the value past 1 or begin a
    // fifth loop.
    Step(1, 0.625f); // past the end: complete, exactly at the end
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, QueriesWithAndWithoutLoops) {
    Tween t = Value(0, 1, 1.0f).SetLoops(2).SetAutoKill(false);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    EXPECT_FLOAT_EQ(t.Duration(true), 2.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), 0.25f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.5f);
    Run(1.0f);
    // 1.5 s is 0.75 of the 2 s total and 0.5 of the second loop.
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), 0.75f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    Run(0.5f);
    // With auto-kill off, a finished tween is complete and no longer playing, but its handle stays
    // active until Kill below.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), 1.0f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 1.0f);

    Tween endless = Value(0, 1, 1.0f).SetLoops(-1);
    Run(1.5f);
    EXPECT_TRUE(std::isinf(endless.Duration(true)));
    // The total is infinite, so no finite time is a share of it and the result is 0; the current
    // loop still reads 0.5.
    EXPECT_FLOAT_EQ(endless.ElapsedPercentage(true), 0.0f);
    EXPECT_FLOAT_EQ(endless.ElapsedPercentage(false), 0.5f);

    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 0.0f); // a dead handle reads nothing
}

TEST_F(TweenTest, CallbacksUpdateEachStepCompleteOnceAndAreReplaced) {
    int updates = 0, first = 0, second = 0;
    Value(0, 1, 0.25f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++first; }).OnComplete([&] { ++second; });
    Run(1.0f);
    // 0.25 s is 8 frames of 1/32 s; the frames after the end add no update.
    EXPECT_EQ(updates, 8);
    // A second OnComplete takes the place of the first instead of joining it.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int endlessDone = 0;
    Value(0, 1, 0.25f).SetLoops(-1).OnComplete([&] { ++endlessDone; });
    Run(2.0f);
    EXPECT_EQ(endlessDone, 0);
}

TEST_F(TweenTest, KillLeavesValuesAndCallsNoCompletionUnlessAsked) {
    int done = 0;
    Tween t = Value(0, 1, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    t.Kill();
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(done, 0);

    Tween u = Value(0, 1, 1.0f).OnComplete([&] { ++done; });
    // Passing true moves the value to its end and runs the completion within the call: no frame is
    // stepped before the checks.
    u.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillByTargetLeavesValuesWhereTheyStand) {
    GameObject* other = GameObject::Create("other");
    int done = 0;
    Tween a = Tweens::Move(body->transform(), Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Tween b = Tweens::Scale(body->transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
    Tween c = Tweens::Move(other->transform(), Vector3(0, 4, 0), 1.0f);
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(*body));
    // Both tweens on this transform go, whatever property they move, and the count tells how many;
    // the tween on `other` is left alone.
    EXPECT_EQ(Tweens::Kill(body->transform()), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    Run(1.0f);
    // 4 * 0.25 = 1, where the move stood when it was killed.
    EXPECT_FLOAT_EQ(body->transform().Position().x, 1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other->transform().Position().y, 4.0f);
}

TEST_F(TweenTest, KillAllTakesDelayedCallsToo) {
    int calls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    Value(0, 1, 1.0f);
    // A delayed call counts as a tween here, hence 2.
    EXPECT_EQ(Tweens::KillAll(), 2);
    Run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine->GetModule<TweenModule>()->ActiveCount(), 0);
}

TEST_F(TweenTest, KillFromACallbackShowsAtOnce) {
    Tween victim = Value(0, 1, 5.0f);
    bool seenDead = false;
    // The state is noted inside the callback, since a kill put off to the end of the frame would
    // look the same once Step returns. The victim's 5 s rule out that it simply finished.
    Tweens::DelayedCall(0.0f, [&] {
        victim.Kill();
        seenDead = !victim.IsActive() && !victim.IsPlaying();
    });
    Step(1, kDt);
    EXPECT_TRUE(seenDead);
}

TEST_F(TweenTest, DestroyedTargetKillsQuietly) {
    GameObject* doomed = GameObject::Create("doomed");
    int done = 0;
    Tween t = Tweens::Move(doomed->transform(), Vector3(1, 1, 1), 0.5f).OnComplete([&] { ++done; });
    // This tween only writes a float, so nothing but SetTarget ties it to the object's life.
    Tween held = Tweens::To([this](float v) { value = v; }, 0.0f, 1.0f, 0.5f).SetTarget(*doomed);
    Step(1, kDt);
    Destroy(doomed);
    Run(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(held.IsActive());
    // The tween would have reached 1 after 0.5 s; a lower value after more than 1 s shows it
    // stopped early.
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
    Value(0, 1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    float other = 0.0f;
    Tweens::To([&](float v) { other = v; }, 0.0f, 1.0f, 0.5f);
    // The failing completion comes at 0.25 s, half way through the other tween, which must still
    // get to its end.
    Run(0.5f);
    EXPECT_TRUE(log.Contains("tween callback failed: boom"));
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, DelayedCallNeverFiresInsideItsCallAndCountsUnscaledTimeByDefault) {
    int calls = 0;
    Tweens::DelayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step(1, kDt);
    EXPECT_EQ(calls, 1);

    Time::SetTimeScale(0.0f);
    int unscaled = 0, scaled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++unscaled; });
    // The final false makes the call count scaled time, which stands still at scale 0, so it never
    // comes due.
    Tweens::DelayedCall(
        0.5f, [&] { ++scaled; }, false);
    // 15 of the 16 frames in half a second: the call must not come early, and the next frame must
    // fire it.
    Run(0.5f - kDt);
    EXPECT_EQ(unscaled, 0);
    Step(1, kDt);
    EXPECT_EQ(unscaled, 1);
    Run(2.0f);
    EXPECT_EQ(scaled, 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Time::SetTimeScale(0.5f);
    float game = 0.0f;
    Tweens::To([&](float v) { game = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Value(0, 1, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Run(0.5f);
    // Half a second at scale 0.5 is 0.25 s of game time.
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, AnimationCurveAsEaseAndPause) {
    // The curve runs over normalised time: this one holds 0 until half way, then jumps linearly.
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 0, 0, 2}, {1, 1, 2, 0}});
    // Between the last two keys the curve rises 1 over 0.5, and both tangents there are 2, so that
    // part is a straight line: 0.75 gives 0.5, and the value is 5.
    Tween t = Value(0, 10, 1.0f).SetEase(curve);
    Run(0.5f);
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    t.Pause();
    Run(1.0f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    // The second spent paused does not count: the motion goes on from 0.5 s and reaches 0.75 s
    // below.
    t.Play();
    Run(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

// A motion is built in its node, in the node's cold state or on the heap, by its size.
struct MotionSize {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need as arguments.
    Tween (*make)(float& value, std::shared_ptr<int> held);
};

class MotionSizes : public TweenTest, public testing::WithParamInterface<MotionSize> {};

TEST_P(MotionSizes, MovesAndIsDestroyedWithItsTween) {
    float value = 0.0f;
    // The use count shows whether the motion was destroyed: it falls back to 1 only once the
    // setter, and its copy with it, is gone.
    auto held = std::make_shared<int>(0); // each motion's setter holds a copy
    GetParam().make(value, held).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(held.use_count(), 1); // the finished tween's slot is released

    // The slot, reused by a sequence, holds a timeline where the motion was.
    Sequence s = Tweens::NewSequence();
    // The motion is now an item, so it has to be released along with the sequence, at 0.5 + 0.25 =
    // 0.75 s.
    s.Append(GetParam().make(value, held)).AppendInterval(0.25f);
    Run(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(held.use_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    InNodeColdOrHeap, MotionSizes,
    testing::Values(MotionSize{"InTheNode",
                               [](float& v, std::shared_ptr<int> held) {
                                   return Tweens::To([&v, held](float x) { v = x; }, 0.0f, 1.0f, 0.5f);
                               }},
                    MotionSize{"InTheColdState",
                               [](float& v, std::shared_ptr<int> held) {
                                   // The number travels in the red channel: the getter makes a
                                   // colour from `v` and the setter writes `r` back.
                                   std::function<Color()> get = [&v] { return Color(v); };
                                   std::function<void(Color)> set = [&v, held](Color c) { v = c.r; };
                                   return Tweens::To(get, set, Color(1.0f), 0.5f);
                               }},
                    MotionSize{"OnTheHeap",
                               [](float& v, std::shared_ptr<int> held) {
                                   // 64 floats, all zero, so adding `wide[0]` leaves the value as
                                   // it is.
                                   std::array<float, 64> wide{}; // too large for either place
                                   return Tweens::To([&v, held, wide](float x) { v = x + wide[0]; }, 0.0f, 1.0f, 0.5f);
                               }}),
    [](const testing::TestParamInfo<MotionSize>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, UncheckedSlotsAssert) {
#if !(defined(CHIMERA_ASSERTS) && CHIMERA_ASSERTS)
    // The skip returns from the test. Without assertions the expected message would not appear and
    // the death check would fail.
    GTEST_SKIP() << "assertions are compiled out in this build";
#endif
    // In this style gtest starts the test program anew for the dying process instead of only
    // forking it, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TweenModule::Current().At(1000), "no tween in that slot");
}

} // namespace
