// The Bezier path: arc-length times, the wrap beyond the ends, moving points with and without the
// change notification, world placement through the path's object, and the follower.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/path/Path.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BezierPathTest : public testing_support::EngineFixture {
protected:
    BezierPath* MakePath(std::vector<Vector3> points) {
        BezierPath* path = nullptr;
        LoadScene([&] {
            path = GameObject::Create("Path")->AddComponent<BezierPath>();
            path->SetPoints(std::move(points));
        });
        return path;
    }
};

// Controls bunched near the start make the Bezier parameter uneven; times must still follow arc length.
TEST_F(BezierPathTest, TimesFollowArcLength) {
    BezierPath* path = MakePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 10}});
    EXPECT_NEAR(path->Length(), 10.0f, 1e-3f);
    struct Case {
        float t;
        Vector3 point;
    };
    for (Case c : {Case{0.0f, {0, 0, 0}}, Case{0.25f, {0, 0, 2.5f}}, Case{0.5f, {0, 0, 5}}, Case{1.0f, {0, 0, 10}}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(path->GetPointAtTime(c.t), c.point);
    }
}

TEST_F(BezierPathTest, KnownCurveAtZeroHalfAndOne) {
    // A symmetric arch: its middle by arc length is its top, (5, 3, 0) for this cubic.
    BezierPath* path = MakePath({{0, 0, 0}, {0, 4, 0}, {10, 4, 0}, {10, 0, 0}});
    ExpectNear(path->GetPointAtTime(0.0f), {0, 0, 0});
    ExpectNear(path->GetPointAtTime(0.5f), {5, 3, 0}, 2e-3f);
    ExpectNear(path->GetPointAtTime(1.0f), {10, 0, 0});
    // At the top the road runs along +x, level.
    ExpectNear(path->GetDirectionAtTime(0.5f), {1, 0, 0}, 1e-3f);
    ExpectNear(path->GetRotationAtTime(0.5f) * Vector3(0, 0, 1), {1, 0, 0}, 1e-3f);
    ExpectNear(path->GetRotationAtTime(0.5f) * Vector3(0, 1, 0), {0, 1, 0}, 1e-3f);
}

TEST_F(BezierPathTest, TimesBeyondTheEndsWrapAround) {
    BezierPath* path = MakePath({{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 8}});
    struct Case {
        float t, same;
    };
    for (Case c : {Case{1.25f, 0.25f}, Case{-0.25f, 0.75f}, Case{2.5f, 0.5f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(path->GetPointAtTime(c.t), path->GetPointAtTime(c.same));
    }
    // 1 itself is the end, not the start again.
    ExpectNear(path->GetPointAtTime(1.0f), {0, 0, 8});
}

TEST_F(BezierPathTest, MovingAnAnchorCarriesItsControlsAndNotifiesUnlessSilent) {
    BezierPath* path = MakePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}});
    int calls = 0;
    path->AddChangeListener([&] { ++calls; });

    path->MovePoint(3, {0, 1, 3}, /*notify=*/false);
    EXPECT_EQ(calls, 0);
    ExpectNear(path->GetPoint(2), {0, 1, 2});
    ExpectNear(path->GetPoint(4), {0, 1, 4});
    ExpectNear(path->GetPoint(1), {0, 0, 1});
    // Silent or not, sampling sees the move.
    EXPECT_GT(path->GetPointAtTime(0.5f).y, 0.5f);

    path->MovePoint(6, {0, 0, 20});
    EXPECT_EQ(calls, 1);
    ExpectNear(path->GetPoint(5), {0, 0, 19});
    ExpectNear(path->GetPointAtTime(1.0f), {0, 0, 20});

    // A control moves alone.
    path->MovePoint(1, {0, 2, 1});
    ExpectNear(path->GetPoint(0), {0, 0, 0});
    EXPECT_THROW(path->MovePoint(7, {}), std::out_of_range);
}

TEST_F(BezierPathTest, SamplingFollowsTheObjectsPlacement) {
    // Points along local x; the object turned so that local x runs along world z, and raised.
    BezierPath* path = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    path->transform().SetEulerAngles({0, -90, 0});
    path->transform().SetPosition({0, 2, 0});
    path->MovePoint(3, {40, 0, 0});
    ExpectNear(path->GetPointAtTime(1.0f), {0, 2, 40});
    ExpectNear(path->GetPointAtTime(0.25f), {0, 2, 10});
    ExpectNear(path->GetRotationAtTime(0.5f) * Vector3(0, 0, 1), {0, 0, 1});
    ExpectNear(path->GetRotationAtTime(0.5f) * Vector3(0, 1, 0), {0, 1, 0});
}

TEST_F(BezierPathTest, FollowerMovesAtSpeedAndStopsAtTheEnd) {
    BezierPath* path = nullptr;
    PathFollower* follower = nullptr;
    LoadScene([&] {
        path = GameObject::Create("Path")->AddComponent<BezierPath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}});
        follower = GameObject::Create("Rig")->AddComponent<PathFollower>();
        follower->path = path;
        follower->speed = 4.0f;
    });
    Step(30, 1.0f / 60.0f); // half a second
    EXPECT_NEAR(follower->transform().Position().z, 2.0f, 1e-3f);
    Step(180, 1.0f / 60.0f);
    ExpectNear(follower->transform().Position(), {0, 0, 10});
    follower->endOfPath = BezierPath::EndOfPath::Loop;
    Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(follower->transform().Position().z, 2.0f, 1e-2f);
}

} // namespace
