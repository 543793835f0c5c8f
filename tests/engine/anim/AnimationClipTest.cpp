// Sampling a curve between keys for each interpolation, at and past the ends; clip time looping
// or clamped; events kept in time order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {

using Curve = AnimationClip::Curve;
using Interpolation = AnimationClip::Interpolation;

// Checks curve sampling, clip time and event order on values built in memory, with no engine or
// model. PositionCurve packs keys into a curve and At samples it into three floats, so At suits
// only three-component curves; the rotation test sets four components and brings its own buffer.
// Most expected values are exact in binary floating point, which is why they are compared with
// EXPECT_EQ.
Curve PositionCurve(Interpolation interpolation, std::vector<float> times, std::vector<float> values) {
    Curve c;
    c.target = "Bone";
    c.property = AnimationClip::Property::Position;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

Vector3 At(const Curve& c, float time) {
    float v[3];
    c.Evaluate(time, v);
    return {v[0], v[1], v[2]};
}

struct Case {
    float time;
    Vector3 expected;
};

// Time 2 lies halfway between the keys at 1 and 3, so (2, 4, -2) and (4, 0, 0) give (3, 2, -1).
// The uneven spacing catches code that assumes keys one second apart.
TEST(AnimationClipTest, LinearKeysInterpolateAndHoldTheEnds) {
    Curve c = PositionCurve(Interpolation::Linear, {0, 1, 3}, {0, 0, 0, 2, 4, -2, 4, 0, 0});
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {1, 2, -1}}, {1, {2, 4, -2}},
                          {2, {3, 2, -1}}, {3, {4, 0, 0}}, {5, {4, 0, 0}}};
    for (const Case& k : cases) EXPECT_EQ(At(c, k.time), k.expected) << "at " << k.time;
}

// A key takes over exactly at its own time: 2.9 still gives the key at 1, while 3 gives the last
// one.
TEST(AnimationClipTest, StepKeysHoldUntilTheNextKey) {
    Curve c = PositionCurve(Interpolation::Step, {0, 1, 3}, {0, 0, 0, 2, 4, -2, 4, 0, 0});
    const Case cases[] = {{-1, {0, 0, 0}},    {0.5f, {0, 0, 0}}, {1, {2, 4, -2}},
                          {2.9f, {2, 4, -2}}, {3, {4, 0, 0}},    {9, {4, 0, 0}}};
    for (const Case& k : cases) EXPECT_EQ(At(c, k.time), k.expected) << "at " << k.time;
}

TEST(AnimationClipTest, CubicSplineKeysFollowTheirTangentsScaledByTheSpan) {
    // Keys at 0 and 2 s: value 0 with out-tangent 2, value 4 with in-tangent -2 (in, value, out a key).
    Curve c =
        PositionCurve(Interpolation::CubicSpline, {0, 2}, {0, 0, 0, 0, 0, 0, 2, 0, 0, /**/ -2, 0, 0, 4, 0, 0, 0, 0, 0});
    // Tangents are per second and get multiplied by the 2 s span, becoming 4 and -4. At 0.5 s, a
    // quarter of the way, the Hermite weights give 0.140625 * 4 + 0.15625 * 4 + 0.046875 * 4 =
    // 1.375; unscaled tangents would give 1.
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {1.375f, 0, 0}},
                          {1, {3, 0, 0}},  {2, {4, 0, 0}}, {3, {4, 0, 0}}};
    for (const Case& k : cases) EXPECT_EQ(At(c, k.time), k.expected) << "at " << k.time;
}

TEST(AnimationClipTest, RotationsTurnTheShortWayAndComeOutOfUnitLength) {
    const float s = 0.70710678f;
    Curve c;
    c.property = AnimationClip::Property::Rotation;
    c.components = 4;
    c.times = {0, 1};
    c.values = {0, 0, 0, 1, 0, s, 0, s}; // identity, then a quarter turn about y (x, y, z, w)
    float v[4];
    c.Evaluate(0.5f, v);
    // Half of the quarter turn has y = sin 22.5° = 0.383 and w = cos 22.5° = 0.924. Mixing the
    // components without normalizing would give 0.354 and 0.854.
    Quaternion half = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
    EXPECT_NEAR(v[1], half.y, 1e-6f);
    EXPECT_NEAR(v[3], half.w, 1e-6f);
    // The far sign of the same quarter turn still turns through 45 degrees.
    c.values = {0, 0, 0, 1, 0, -s, 0, -s};
    // q and -q are the same rotation, so the result may carry either sign and is compared by
    // magnitude. Going the long way would turn 135 degrees and swap the two magnitudes.
    c.Evaluate(0.5f, v);
    EXPECT_NEAR(std::abs(v[1]), half.y, 1e-6f);
    EXPECT_NEAR(std::abs(v[3]), half.w, 1e-6f);
    c.interpolation = Interpolation::Step;
    c.Evaluate(0.5f, v);
    EXPECT_EQ((std::vector<float>{v[0], v[1], v[2], v[3]}), (std::vector<float>{0, 0, 0, 1}));
}

TEST(AnimationClipTest, ClipTimeLoopsOrHoldsAtTheEnd) {
    AnimationClip clip;
    clip.length = 2.0f;
    struct TimeCase {
        double seconds;
        bool loop;
        double expected;
    };
    // Looping wraps the end onto the start, so 2.0 gives 0 and 5.0 gives 5 - 2 * 2 = 1; clamping
    // keeps the end reachable and lifts negative times to 0.
    const TimeCase cases[] = {{0.5, true, 0.5},  {2.0, true, 0.0},  {5.0, true, 1.0},
                              {5.0, false, 2.0}, {1.5, false, 1.5}, {-1.0, false, 0.0}};
    for (const TimeCase& k : cases)
        EXPECT_EQ(clip.TimeAt(k.seconds, k.loop), k.expected) << k.seconds << (k.loop ? " looping" : " clamped");
    AnimationClip still;
    EXPECT_EQ(still.TimeAt(3.0, true), 0.0);
}

TEST(AnimationClipTest, EventsStayInTimeOrder) {
    AnimationClip clip;
    clip.AddEvent({0.5f, "B"});
    clip.AddEvent({0.25f, "A"});
    // C shares its time with B and was added later, so it has to land after it: equal times keep
    // the order of insertion.
    clip.AddEvent({0.5f, "C"});
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].functionName, "A");
    EXPECT_EQ(clip.events[1].functionName, "B");
    EXPECT_EQ(clip.events[2].functionName, "C");
}

} // namespace
