// Sequences: placement of items, start values read when reached, loops (yoyo plays the timeline
// backwards and fires the callbacks it crosses), the sequence's own ease, kills.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::kDt;

namespace {

// Builds timelines of tweens, callbacks, gaps and nested sequences, then steps frames and checks
// where each item stands. Time adds up over the calls of Run within a test, so an expected value
// belongs to the total so far and not to the last call alone. Linear ties an item's progress to a
// float the test can read back, while counters and strings record which callbacks ran and in what
// order. Other tests change or kill a timeline while it plays, or offer it items it has to refuse,
// and look at the handles and the log afterwards.
class SequenceTest : public tween_test::TweenFixture {
protected:
    // The setter keeps a reference to `v`, so the variable has to outlive the tween. The ease is
    // set by hand because the default, OutQuad, would read 0.75 half way where these tests expect
    // 0.5.
    Tween Linear(float& v, float from, float to, float duration) {
        return Tweens::To([&v](float x) { v = x; }, from, to, duration).SetEase(Ease::Linear);
    }
    float a = 0.0f, b = 0.0f, c = 0.0f;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceItems) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 0, 1, 1.0f))             // 0..1
        .AppendInterval(0.5f)                   // 1..1.5
        .Join(Linear(b, 0, 1, 0.5f))            // joins the interval: 1..1.5
        .Insert(0.25f, Linear(c, 0, 1, 0.25f)); // 0.25..0.5
    // The furthest end counts: 1 s of `a` plus the 0.5 s interval. The joined item ends at 1.5 too
    // and the inserted one at 0.5, so neither adds length.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.375f);
    // (0.375 - 0.25) / 0.25 = 0.5, while `b` does not start before 1.0.
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Run(0.875f); // 1.25
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ItemReadsItsStartWhenThePlayheadReachesIt) {
    Transform& t = body->transform();
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f).Append(Tweens::Move(t, Vector3(10, 0, 0), 1.0f).SetEase(Ease::Linear));
    t.SetPosition(Vector3(2, 0, 0)); // moved after the sequence was built
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.Position().x, 2.0f);
    Run(0.5f);
    // 2 + (10 - 2) * 0.5 = 6; a start read when the sequence was built would give 5.
    EXPECT_FLOAT_EQ(t.Position().x, 6.0f); // half way from 2, not from 0
}

TEST_F(SequenceTest, ItemsAtEqualTimesRunInInsertionOrder) {
    std::string order;
    Sequence s = Tweens::NewSequence();
    // The joined tween has no length, so it shares time 0 with both callbacks. Its setter adds its
    // letter only once, which keeps the expected string independent of how many times the setter
    // is called.
    s.AppendCallback([&] { order += "a"; })
        .Join(Tweens::To([&](float) { order += order.find('t') == std::string::npos ? "t" : ""; }, 0.0f, 1.0f, 0.0f))
        .InsertCallback(0.0f, [&] { order += "b"; })
        .AppendInterval(0.25f)
        .AppendCallback([&] { order += "c"; })
        .InsertCallback(0.25f, [&] { order += "d"; });
    Run(0.5f);
    EXPECT_EQ(order, "atbcd");
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwardsAndFiresCrossedCallbacks) {
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    // One pass lasts 2 s, with the callback at 1.0 between the tween and the interval; two passes
    // make the 4 s checked below.
    s.Append(Linear(a, 0, 1, 1.0f)).AppendCallback([&] { ++calls; }).AppendInterval(1.0f).SetLoops(2, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f);
    Run(1.0f);
    EXPECT_EQ(calls, 1);
    Run(1.5f); // 2.5: backwards through the interval, the value holds
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, 1);
    // Elapsed 3.0 is timeline 4 - 3 = 1.0, right on the callback; one more frame puts the playhead
    // clearly past it. The next Run is a frame shorter, to come out at 3.5.
    Run(0.5f + kDt); // crossed the callback at timeline 1.0 on the way back
    EXPECT_EQ(calls, 2);
    Run(0.5f - kDt); // 3.5: half way back
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValues) {
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f).Append(Linear(a, 0, 1, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3);
    // Each loop lasts 1 s, so this is 0.25 into the second one. The tween has not been reached
    // again, yet its value must already be back at 0 and not hold the 1 of the first loop.
    Run(1.25f); // second loop, in its leading interval: back at the start
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(calls, 1);
    Run(0.5f); // 1.75: half way through the second play
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(1.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, ElapsedFractionCountsLoops) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 0, 1, 1.0f)).SetLoops(4).SetAutoKill(false);
    Run(1.5f);
    // 1.5 s of 4 s in all is 0.375; within the second loop it is 0.5.
    EXPECT_FLOAT_EQ(s.ElapsedPercentage(true), 0.375f);
    EXPECT_FLOAT_EQ(s.ElapsedPercentage(false), 0.5f);
    EXPECT_EQ(s.CompletedLoops(), 1);
}

TEST_F(SequenceTest, SequenceEaseWarpsTheWholeTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 0, 1, 0.5f)).Append(Linear(b, 0, 1, 0.5f)).SetEase(Ease::InQuad);
    Run(0.5f); // timeline at 0.25
    // InQuad turns 0.5 into 0.25 of the 1 s timeline, which is half of `a`'s 0.5 s and still
    // before `b` starts.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, NestedEndlessLoopCountsAsOneAndNestedTweensAreDrivenOnlyByTheSequence) {
    Tween inner = Linear(a, 0, 1, 0.5f).SetLoops(-1);
    Sequence s = Tweens::NewSequence();
    s.Append(inner).Append(Linear(b, 0, 1, 0.5f));
    // The endless item takes up one loop of 0.5 s; counted in full it would make the duration
    // infinite and `b` would never be reached.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Pause();
    Run(0.25f);
    EXPECT_EQ(a, 0.0f); // not advanced on its own
    s.Play();
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(inner.IsActive()); // killed with its sequence
}

TEST_F(SequenceTest, KillingASequenceKillsItsItemsWithoutCompleting) {
    int done = 0;
    // The item and the sequence raise the same counter, so a completion of either one would show.
    Tween item = Linear(a, 0, 1, 1.0f).OnComplete([&] { ++done; });
    Sequence s = Tweens::NewSequence();
    s.Append(item).OnComplete([&] { ++done; });
    Run(0.5f);
    s.Kill();
    EXPECT_FALSE(item.IsActive());
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(done, 0);
}

TEST_F(SequenceTest, ItemWhoseTargetIsDestroyedReadsDeadAtOnce) {
    GameObject* doomed = GameObject::Create("doomed");
    Tween item = Tweens::Move(doomed->transform(), Vector3(1, 0, 0), 0.5f);
    Sequence s = Tweens::NewSequence();
    s.Append(item).Append(Linear(a, 0, 1, 0.5f));
    Step(1, kDt);
    Destroy(doomed);
    Step(1, kDt); // the object goes at the end of this frame
    EXPECT_FALSE(item.IsActive());
    EXPECT_FALSE(item.IsPlaying());
    EXPECT_TRUE(s.IsActive()); // the rest plays on
    // With the two single frames this makes 1.0625 s, beyond the 1 s timeline, so the second item
    // has to be at its end.
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
}

// The number in the message is that of the item turned away, not of the sequence that refused it.
std::string Refusal(const char* operation, const Tween& item, const std::string& why) {
    return std::string("Sequence.") + operation + " refused: tween #" + std::to_string(item.Id()) + " " + why;
}

TEST_F(SequenceTest, CyclesAndSecondSequencesAreRefusedByName) {
    Sequence outer = Tweens::NewSequence();
    Sequence inner = Tweens::NewSequence();
    Tween item = Linear(a, 0, 1, 0.5f);
    inner.Append(item);
    outer.Append(inner);
    inner.Append(outer); // would hold itself
    EXPECT_TRUE(log.Contains(Refusal("Append", outer, "would contain itself")));
    inner.Join(inner);
    EXPECT_TRUE(log.Contains(Refusal("Join", inner, "would contain itself")));
    Sequence other = Tweens::NewSequence();
    other.Insert(0.0f, item); // already in `inner`
    EXPECT_TRUE(log.Contains(Refusal("Insert", item, "is already in sequence #" + std::to_string(inner.Id()))));
    other.Append(Linear(b, 0, 1, 0.25f));
    // A refused call leaves no trace in the timeline: had `item` gone in, `other` would last
    // longer than its own 0.25 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.25f);
    Run(0.5f);
    EXPECT_EQ(a, 1.0f); // both timelines still play
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, KillFromItsOwnCallbackStopsTheRestAtOnce) {
    Sequence s = Tweens::NewSequence();
    bool deadInside = false;
    // `b` has no length and is joined at the callback's time, 0.25, so it is due in the same frame
    // right after the kill. It would still be applied if the kill waited for the end of the frame.
    s.Append(Linear(a, 0, 1, 0.25f))
        .AppendCallback([&] {
            s.Kill();
            deadInside = !s.IsActive();
        })
        .Join(Linear(b, 0, 1, 0.0f))
        .Append(Linear(c, 0, 1, 0.25f));
    Run(1.0f);
    EXPECT_TRUE(deadInside);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f); // after the callback at the same time: never played
    EXPECT_EQ(c, 0.0f);
}

TEST_F(SequenceTest, ACallbackThatAddsCallbacksToItsOwnSequenceSeesThemPlayed) {
    // Each callback places the next one further along its own timeline while it runs.
    std::string order;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1.0f);
    // `i` is captured by value because the callback runs after this call has returned; `place` and
    // `order` are captured by reference and have to live until Run ends. Callback i sits at 0.125
    // * (i + 1), so the last is at 0.75, inside the 1 s interval, and each new one lies ahead of
    // the playhead.
    std::function<void(int)> place = [&](int i) {
        s.InsertCallback(0.125f * static_cast<float>(i + 1), [&, i] {
            order += std::to_string(i);
            if (i < 5) place(i + 1);
        });
    };
    place(0);
    Run(1.0f);
    EXPECT_EQ(order, "012345");
}

TEST_F(SequenceTest, TweensMadeInACallbackStartNextFrame) {
    float made = -1.0f;
    // The call fires in the first frame, but the tween it makes is not applied in that frame, not
    // even with its start value, so `made` keeps its -1.
    Tweens::DelayedCall(0.0f, [&] { Tweens::To([&](float v) { made = v; }, 0.0f, 1.0f, 1.0f); });
    Step(1, kDt);
    EXPECT_EQ(made, -1.0f);
    Step(1, kDt);
    EXPECT_GT(made, 0.0f);
}

TEST_F(SequenceTest, AHandleMadeFromAPlainTweensBuildsNoTimeline) {
    Tween plain = Linear(a, 0, 1, 0.5f);
    Tween other = Linear(b, 0, 1, 0.25f);
    bool called = false;
    // The handle names a plain tween, which has no timeline to add to: `other` is not taken over
    // and the callback is dropped.
    Sequence(plain.Slot(), plain.Id()).Append(other).AppendInterval(1.0f).AppendCallback([&] { called = true; });
    Run(0.5f);
    EXPECT_EQ(a, 1.0f); // both still play on their own
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(called);
}

TEST_F(SequenceTest, NestedSequencesAndNestedCompletion) {
    int innerDone = 0;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(a, 0, 1, 0.5f)).OnComplete([&] { ++innerDone; });
    Sequence outer = Tweens::NewSequence();
    // One pass is 0.25 + 0.5 + 0.25 = 1 s, with `inner` from 0.25 to 0.75. On the way back,
    // elapsed 1.5 is timeline 0.5, half way through `inner` and before `b`.
    outer.AppendInterval(0.25f).Append(inner).Append(Linear(b, 0, 1, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.5f); // forward pass done
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(innerDone, 1);
    Run(0.5f); // back through b and half of inner
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.5f);
    EXPECT_EQ(a, 0.0f);
}

} // namespace
