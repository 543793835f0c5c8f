// The key-framed curve: Hermite segments through the keys, clamped ends, tangents that shape.
#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, PassesThroughKeysAndClampsOutside) {
    AnimationCurve c({{1.0f, 2.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {0.5f, 3.0f, 0, 0}}); // any order
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.2f, 7.0f, 0, 0}}).Evaluate(0.9f), 7.0f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Matching slopes give a straight line; flat ends give the smooth step 3s^2 - 2s^3.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float s : {0.1f, 0.25f, 0.5f, 0.8f}) {
        EXPECT_NEAR(line.Evaluate(s), s, 1e-6f);
        EXPECT_NEAR(smooth.Evaluate(s), 3 * s * s - 2 * s * s * s, 1e-6f);
    }
    // A steep out tangent overshoots the next key early in the segment.
    AnimationCurve bounce({{0, 0, 0, 6}, {1, 1, 0, 0}});
    EXPECT_GT(bounce.Evaluate(0.6f), 1.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrder) {
    AnimationCurve c;
    c.AddKey({1, 1, 0, 0});
    EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0.5f, 5, 0, 0}), 1);
    EXPECT_EQ(c.Length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);
}
