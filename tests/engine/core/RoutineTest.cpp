// Frame routines: waits for the next frame and for seconds; they die with their object.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Ticker : public Component {
public:
    Routine Count() {
        ++steps;
        co_await NextFrame{};
        ++steps;
        co_await WaitForSeconds{0.5f};
        ++steps;
        co_await WaitForSeconds{0.5f, true};
        ++steps;
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int steps = 0;
    int ticks = 0;
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    Ticker* MakeTicker() {
        Ticker* t = nullptr;
        LoadScene([&] { t = GameObject::Create("ticker")->AddComponent<Ticker>(); });
        return t;
    }
};

TEST_F(RoutineTest, WaitsForNextFrameAndSeconds) {
    Ticker* t = MakeTicker();
    t->StartRoutine(t->Count());
    EXPECT_EQ(t->steps, 1);   // runs at once up to its first wait
    const float dt = 0.0625f; // exact in binary, so the waits end on known frames
    Step(1, dt);
    EXPECT_EQ(t->steps, 2);
    Time::SetTimeScale(0.5f); // 0.5 s of game time now takes 16 frames
    Step(15, dt);
    EXPECT_EQ(t->steps, 2);
    Step(1, dt);
    EXPECT_EQ(t->steps, 3);
    Step(7, dt); // the unscaled wait takes 8 frames whatever the scale
    EXPECT_EQ(t->steps, 3);
    Step(1, dt);
    EXPECT_EQ(t->steps, 4);
    EXPECT_EQ(engine->routines.Count(), 0u);
}

TEST_F(RoutineTest, DiesWithItsObjectsDestructionOrDeactivation) {
    Ticker* t = MakeTicker();
    t->StartRoutine(t->Forever());
    Step(3);
    EXPECT_EQ(t->ticks, 4);
    t->gameObject().SetActive(false);
    Step(3);
    t->gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(t->ticks, 4); // deactivation stopped it for good
    t->StartRoutine(t->Forever());
    Destroy(&t->gameObject());
    Step(2);
    EXPECT_EQ(engine->routines.Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineByIdLeavesOthersRunning) {
    Ticker* t = MakeTicker();
    RoutineId a = t->StartRoutine(t->Forever());
    t->StartRoutine(t->Forever());
    t->StopRoutine(a);
    Step(2);
    EXPECT_EQ(t->ticks, 4); // 2 at start, then one routine twice
}

} // namespace
