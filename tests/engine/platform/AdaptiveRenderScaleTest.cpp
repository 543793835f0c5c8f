// The render scale steps down after a second of late frames, back up after quick ones, and stays
// between its bounds.
#include <gtest/gtest.h>

#include "engine/platform/AdaptiveRenderScale.h"

using engine::AdaptiveRenderScale;

namespace {

constexpr double kOnTime = 1.0 / 60.0, kLate = 1.0 / 30.0;

// Feeds `seconds` of frames `each` apart; how many times the scale changed.
int Feed(AdaptiveRenderScale& s, double each, double seconds) {
    int changes = 0;
    for (double t = 0.0; t < seconds - 1e-9; t += each) changes += s.Frame(each) ? 1 : 0;
    return changes;
}

} // namespace

TEST(AdaptiveRenderScaleTest, StepsDownAfterASecondOfLateFramesAndBackUpWhenTheyAreQuick) {
    AdaptiveRenderScale s;
    EXPECT_EQ(Feed(s, kLate, 0.9), 0);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f);
    EXPECT_EQ(Feed(s, kLate, 0.2), 1);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f - AdaptiveRenderScale::kStep);

    Feed(s, kLate, 30.0);
    EXPECT_FLOAT_EQ(s.Scale(), AdaptiveRenderScale::kMin) << "never below the floor";

    EXPECT_EQ(Feed(s, kOnTime, AdaptiveRenderScale::kQuickSeconds - 0.1), 0);
    EXPECT_EQ(Feed(s, kOnTime, 0.2), 1);
    EXPECT_FLOAT_EQ(s.Scale(), AdaptiveRenderScale::kMin + AdaptiveRenderScale::kStep);
    Feed(s, kOnTime, 60.0);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f) << "never above the full buffer";
}

TEST(AdaptiveRenderScaleTest, ScatteredLateFramesAndLongPausesChangeNothing) {
    AdaptiveRenderScale s;
    // One late frame in four: each on-time frame starts the count again.
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(s.Frame(i % 4 == 0 ? kLate : kOnTime));
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f);
    // A page hidden for seconds comes back with one long gap: no GPU is that slow.
    EXPECT_EQ(Feed(s, 2.0, 10.0), 0);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f);
}

TEST(AdaptiveRenderScaleTest, ABudgetOfItsOwnJudgesASlowMachinesFrames) {
    // A machine that draws 5 frames a second sets a budget of 0.4 s: its own pace is on time, and
    // frames made a second long are late.
    AdaptiveRenderScale s;
    s.SetBudget(0.4);
    EXPECT_EQ(Feed(s, 0.2, 10.0), 0);
    EXPECT_EQ(Feed(s, 1.0, 1.0), 1);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f - AdaptiveRenderScale::kStep);
    EXPECT_EQ(Feed(s, 0.2, AdaptiveRenderScale::kQuickSeconds), 1);
    EXPECT_FLOAT_EQ(s.Scale(), 1.0f);
}
