// Each obstacle kind's motion: its period and phase from its settings, in exact frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Euler.h"
#include "engine/physics/Physics.h"
#include "game/hazards/Blade.h"
#include "game/hazards/RotatingObstacle.h"
#include "game/hazards/SwingingObstacle.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// An angle folded into (-180, 180].
float Fold(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

class ObstacleMotionTest : public testing_support::GameFixture {
protected:
    // An obstacle object with the trigger volume every obstacle needs.
    template <class T> T* Make(const char* name, Vector3 euler = Vector3(0.0f)) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetEulerAngles(euler);
        go->AddComponent<BoxCollider>(Vector3(0.5f))->SetTrigger(true);
        return go->AddComponent<T>();
    }
};

struct SpinCase {
    Vector3 rotateAxis;
    float dt;
    int frames;
    Vector3 probe;    // a local direction
    Vector3 expected; // where it points afterwards
};
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << "(" << c.rotateAxis.x << ", " << c.rotateAxis.y << ", " << c.rotateAxis.z << ") deg/s, " << c.frames
        << " frames of " << c.dt << " s";
}

class RotatingObstacleTest : public ObstacleMotionTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(RotatingObstacleTest, TurnsItsRateTimesTheElapsedTimeWhateverTheFrameRate) {
    const SpinCase& c = GetParam();
    RotatingObstacle* spinner = nullptr;
    LoadScene([&] {
        spinner = Make<RotatingObstacle>("Saw", {0.0f, 90.0f, 0.0f});
        spinner->rotateAxis = c.rotateAxis;
    });
    Quaternion start = spinner->transform().Rotation();
    Step(c.frames, c.dt);
    // About its own axes: the probe is turned in the obstacle's frame, then by its placement.
    Vector3 got = glm::inverse(start) * (spinner->transform().Rotation() * c.probe);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, RotatingObstacleTest,
                         ::testing::Values(
                             // Half a revolution a second about Z, at 60 and at 25 frames a second.
                             SpinCase{{0, 0, 180}, 1.0f / 60.0f, 60, {1, 0, 0}, {-1, 0, 0}},
                             SpinCase{{0, 0, 180}, 0.04f, 25, {1, 0, 0}, {-1, 0, 0}},
                             // A quarter turn about its own X in half a second.
                             SpinCase{{180, 0, 0}, 1.0f / 60.0f, 30, {0, 1, 0}, {0, 0, 1}},
                             // A still obstacle stays still.
                             SpinCase{{0, 0, 0}, 1.0f / 60.0f, 90, {1, 0, 0}, {1, 0, 0}}));

// The swing: +toZRot at start, the drawn wait (0.5 s), delayBetweenLoops, a swing to -toZRot in
// toZRotDuration, a hold of twice delayBetweenLoops, the swing back, a hold, and so on: period
// 2 x (toZRotDuration + 2 x delayBetweenLoops) = 3 s with these settings.
struct SwingCase {
    float time;
    float angle;
};
void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.time << " s: " << c.angle << " deg"; }

class SwingingObstacleTest : public ObstacleMotionTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingingObstacleTest, SwingsBetweenItsEndsWithItsHolds) {
    SwingingObstacle* axe = nullptr;
    LoadScene([&] {
        // Placed turned: the placement does not survive the start.
        axe = Make<SwingingObstacle>("Axe", {10.0f, 45.0f, 0.0f});
        axe->toZRot = 75.0f;
        axe->delayBeforeSwingRange = {0.5f, 0.5f};
        axe->toZRotDuration = 1.0f;
        axe->delayBetweenLoops = 0.25f;
        axe->swingEase = EaseSelection(Ease::Linear);
    });
    Step(static_cast<int>(std::lround(GetParam().time / 0.05f)), 0.05f);
    Vector3 e = axe->transform().EulerAngles();
    EXPECT_NEAR(Fold(e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Fold(e.y), 0.0f, 1e-3f);
    EXPECT_NEAR(Fold(e.z), GetParam().angle, 0.05f) << "at " << GetParam().time << " s";
}

INSTANTIATE_TEST_SUITE_P(Timeline, SwingingObstacleTest,
                         ::testing::Values(SwingCase{0.05f, 75.0f},  // the drawn wait
                                           SwingCase{0.7f, 75.0f},   // the first hold
                                           SwingCase{1.25f, 0.0f},   // half way over
                                           SwingCase{1.5f, -37.5f},  // three quarters
                                           SwingCase{1.85f, -75.0f}, // the far end
                                           SwingCase{2.2f, -75.0f},  // held twice the pause
                                           SwingCase{2.75f, 0.0f},   // half way back
                                           SwingCase{3.4f, 75.0f},   // held at the start side
                                           SwingCase{4.25f, 0.0f})); // the next period's midpoint

// The blade's cycle: the drawn pause (1 s), a turn to rotateToZ in rotateDuration (0.5 s), a hold of
// twice waitBeforeZeroRot (2 s), the turn back, then again: period 4 s.
struct BladeCase {
    float time;
    float angle;
};
void PrintTo(const BladeCase& c, std::ostream* os) { *os << c.time << " s: " << c.angle << " deg"; }

class BladeCycleTest : public ObstacleMotionTest, public ::testing::WithParamInterface<BladeCase> {};

TEST_P(BladeCycleTest, PausesTurnsHoldsAndTurnsBack) {
    Blade* blade = nullptr;
    Transform* root = nullptr;
    LoadScene([&] {
        GameObject* placed = GameObject::Create("Blade");
        placed->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        root = &placed->transform();
        GameObject* turn = GameObject::Create("Turn", root);
        turn->AddComponent<BoxCollider>(Vector3(0.5f))->SetTrigger(true);
        blade = turn->AddComponent<Blade>();
        blade->waitTimeRange = {1.0f, 1.0f};
        blade->rotateDuration = 0.5f;
        blade->waitBeforeZeroRot = 1.0f;
        blade->rotateEase = EaseSelection(Ease::Linear);
    });
    Step(static_cast<int>(std::lround(GetParam().time / 0.05f)), 0.05f);
    EXPECT_FLOAT_EQ(blade->WaitTime(), 1.0f);
    EXPECT_NEAR(Fold(blade->transform().LocalEulerAngles().z), GetParam().angle, 0.05f)
        << "at " << GetParam().time << " s";
    // The placed root keeps the level's rotation.
    EXPECT_NEAR(Fold(root->EulerAngles().y), 180.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Timeline, BladeCycleTest,
                         ::testing::Values(BladeCase{0.5f, 0.0f}, BladeCase{1.25f, -45.0f}, BladeCase{1.6f, -90.0f},
                                           BladeCase{3.45f, -90.0f}, // held for 2 s
                                           BladeCase{3.75f, -45.0f}, BladeCase{4.5f, 0.0f},
                                           BladeCase{5.25f, -45.0f})); // the next cycle

} // namespace
