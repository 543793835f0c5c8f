// The generator's ranges and determinism, and pointer input latched per frame.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Draws from two generators with the same seed to check bounds and repeatability, then feeds
// pointer and key events between frames and checks what game code sees. Input events take effect
// with the next Step, and a Probe component notes in its Update which button states it reads.
TEST(RandomTest, RangesAndDeterminism) {
    RandomGenerator a(7), b(7);
    std::set<int> ints;
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int v = a.Range(2, 5);
        EXPECT_EQ(v, b.Range(2, 5));
        ints.insert(v);
        float f = a.Range(-1.0f, 1.0f);
        // The result is not needed, but b must make the same draws as a, or its next integer would
        // come from another place in the sequence.
        b.Range(-1.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4})); // the top is excluded
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    // An empty or reversed range gives back its first bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 3), 5);
}

class InputTest : public testing_support::EngineFixture {};

TEST_F(InputTest, PressHoldReleaseAreLatchedPerFrame) {
    struct Probe : Component {
        std::vector<std::string> seen;
        void Update() override {
            std::string s;
            if (Input::GetMouseButtonDown(0)) s += "down ";
            if (Input::GetMouseButton(0)) s += "held ";
            if (Input::GetMouseButtonUp(0)) s += "up ";
            seen.push_back(s);
        }
    };
    Probe* p = nullptr;
    LoadScene([&] { p = GameObject::Create("probe")->AddComponent<Probe>(); });
    engine->input.PointerDown({10, 20});
    Step();
    Step();
    engine->input.PointerUp({30, 40});
    Step();
    // A press and release between two frames still shows both.
    engine->input.PointerDown({1, 1});
    engine->input.PointerUp({2, 2});
    Step();
    // One entry per frame: pressed, still held, released, then both edges together. In that last
    // frame "held" is missing, because the button is up again by the time Update runs.
    EXPECT_EQ(p->seen, (std::vector<std::string>{"down held ", "held ", "up ", "down up "}));
    EXPECT_EQ(Input::MousePosition(), Vector3(2, 2, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));

    engine->input.KeyDown("s");
    Step();
    EXPECT_TRUE(Input::GetKeyDown("s"));
    EXPECT_FALSE(Input::GetKeyDown("f"));
    Step();
    EXPECT_FALSE(Input::GetKeyDown("s")); // only in the frame after it went down
}

} // namespace
