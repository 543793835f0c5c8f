// The timing service: frame-counted waits, paced loops, preset curves, and waits dying with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/runtime/LerpManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LerpManagerTest : public testing_support::EngineFixture {
protected:
    LerpManagerTest() {
        LoadScene([] {});
    }
};

// A count of zero or less runs the action inside the call itself. A positive count n runs it in
// the nth frame after the call, which is why `three` is still 0 after two steps and 1 after the
// third.
TEST_F(LerpManagerTest, WaitForFramesZeroRunsBeforeReturningAndOneRunsNextFrame) {
    int now = 0, next = 0, three = 0;
    LerpManager::WaitForFrames(0, [&] { ++now; });
    EXPECT_EQ(now, 1);
    LerpManager::WaitForFrames(-2, [&] { ++now; });
    EXPECT_EQ(now, 2);
    LerpManager::WaitForAFrame([&] { ++next; });
    LerpManager::WaitForFrames(3, [&] { ++three; });
    EXPECT_EQ(next, 0);
    Step();
    EXPECT_EQ(next, 1);
    Step();
    EXPECT_EQ(three, 0);
    Step();
    EXPECT_EQ(three, 1);
}

TEST_F(LerpManagerTest, WaitForAFrameFromAnUpdateRunsInTheNextFramesRoutinePass) {
    struct Caller : Component {
        int calls = 0;
        std::uint64_t calledIn = 0, askedIn = 0;
        void Update() override {
            // `askedIn` doubles as the flag for having asked, which works as long as the frame
            // count is above 0 by the first Update.
            if (askedIn) return;
            askedIn = Time::FrameCount();
            LerpManager::WaitForAFrame([this] {
                ++calls;
                calledIn = Time::FrameCount();
            });
        }
    };
    Caller* caller = GameObject::Create("caller")->AddComponent<Caller>();
    Step(3);
    EXPECT_EQ(caller->calls, 1);
    EXPECT_EQ(caller->calledIn, caller->askedIn + 1);
}

// One row of the pacing table. Frame 0 stands for the call to LoopWait itself, before any step.
struct PaceCase {
    const char* name;
    int elements;
    std::vector<int> elementFrames; // 1/32 s frames after the start at which each element runs
    int finishedFrame;
};

class LoopWaitTable : public LerpManagerTest, public testing::WithParamInterface<PaceCase> {};

TEST_P(LoopWaitTable, PacesElementsThenFinishes) {
    const PaceCase& c = GetParam();
    // A thirty-second of a second is exact in binary, so sixteen steps add up to 0.5 without
    // rounding and the expected frames can be compared exactly.
    const float dt = 1.0f / 32.0f;
    std::vector<int> frames;
    std::vector<int> indices;
    // `frame` is still 0 while LoopWait runs, so whatever it calls before returning is recorded as
    // frame 0.
    int frame = 0, finished = -1;
    std::vector<std::string> items;
    for (int i = 0; i < c.elements; ++i) items.push_back(std::string("e").append(std::to_string(i)));
    LerpManager::LoopWait(
        items, 0.5f,
        [&](std::string e, int i) {
            frames.push_back(frame);
            indices.push_back(i);
            EXPECT_EQ(e, "e" + std::to_string(i));
        },
        [&] { finished = frame; });
    // Sixty-four frames reach well past the latest expected finish, at 48, so an extra element or
    // a second finish would show up.
    for (frame = 1; frame <= 64; ++frame) Step(1, dt);
    EXPECT_EQ(frames, c.elementFrames);
    EXPECT_EQ(finished, c.finishedFrame);
}

// With a pace of 0.5 s, or 16 frames, three elements run at 0, 16 and 32. The pace is also waited
// out after the last one, so the finish comes at 48, and at 16 for a single element. An empty list
// has nothing to wait for and finishes inside the call, at 0.
INSTANTIATE_TEST_SUITE_P(Paces, LoopWaitTable,
                         testing::Values(PaceCase{"Three", 3, {0, 16, 32}, 48}, PaceCase{"None", 0, {}, 0},
                                         PaceCase{"One", 1, {0}, 16}),
                         [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST_F(LerpManagerTest, CountFormFlagsOnlyTheLastIndex) {
    std::vector<std::pair<int, bool>> calls;
    LerpManager::LoopWait(1, 0.25f, [&](int i, bool last) { calls.emplace_back(i, last); });
    // No step is needed: the first index runs inside the call, and with a count of 1 it is also
    // the last.
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, true}}));
    calls.clear();
    LerpManager::LoopWait(3, 0.0f, [&](int i, bool last) { calls.emplace_back(i, last); });
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
}

TEST_F(LerpManagerTest, PendingWaitsDieWithTheService) {
    int calls = 0;
    LerpManager::WaitForFrames(2, [&] { ++calls; });
    LerpManager::LoopWait(
        2, 0.1f, [&](int, bool) { ++calls; }, [&] { ++calls; });
    // The one call so far is the loop's first index, run at once. The frame wait, the second index
    // and the finish are still pending, and all three must vanish with the service.
    EXPECT_EQ(calls, 1);
    Destroy(&LerpManager::Instance()->gameObject());
    Step(30);
    EXPECT_EQ(calls, 1);
}

// Asks for a wait of two frames and a paced loop in its first Update.
struct Asker : Component {
    explicit Asker(std::vector<std::string>* calls) : calls(calls) {}
    void Update() override {
        if (asked) return;
        asked = true;
        std::string name = gameObject().Name();
        // The callbacks capture the list pointer and a copy of the name, not `this`. The tests
        // destroy the asker while waits are pending, so a wait that wrongly survived would add a
        // line to the list instead of reading a dead component.
        LerpManager::WaitForFrames(2, [c = calls, name] { c->push_back(name + " wait"); });
        LerpManager::LoopWait(
            2, 0.05f, [c = calls, name](int i, bool) { c->push_back(name + " " + std::to_string(i)); },
            [c = calls, name] { c->push_back(name + " done"); });
    }
    std::vector<std::string>* calls;
    bool asked = false;
};

TEST_F(LerpManagerTest, AWaitEndsWithTheObjectThatAskedForIt) {
    std::vector<std::string> calls;
    GameObject* asker = GameObject::Create("asker");
    asker->AddComponent<Asker>(&calls);
    Step();
    // Only the loop's first index has run, inside the asker's Update. Its frame wait and the rest
    // of the loop are pending when the object is destroyed.
    EXPECT_EQ(calls, (std::vector<std::string>{"asker 0"}));
    Destroy(asker);
    Step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"asker 0"}));
    EXPECT_NE(LerpManager::Instance(), nullptr); // the service itself lives on
}

TEST_F(LerpManagerTest, AWaitAskedByATweenCallbackEndsWithTheTweensObject) {
    int calls = 0;
    GameObject* mover = GameObject::Create("mover");
    // The duration is 0, so the tween completes in the first step. Its callback runs outside any
    // component, and the wait asked there belongs to the object given to SetTarget.
    Tweens::To([](float) {}, 0.0f, 1.0f, 0.0f).SetTarget(*mover).OnComplete([&] {
        LerpManager::WaitForFrames(3, [&] { ++calls; });
    });
    Step(); // completes, asks
    Destroy(mover);
    Step(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(LerpManagerTest, AWaitDoesNotRunInTheNextScene) {
    std::vector<std::string> calls;
    SceneManager::Register("One", [&] {
        GameObject::Create("leaving")->AddComponent<Asker>(&calls);
        GameObject* kept = GameObject::Create("kept");
        kept->AddComponent<Asker>(&calls);
        DontDestroyOnLoad(kept);
        // Asked while the scene is being built, not by an object in it, so this wait has only the
        // scene to end with.
        LerpManager::WaitForFrames(3, [&] { calls.push_back("scene wait"); });
    });
    SceneManager::Register("Two", [] {});
    SceneManager::LoadScene("One");
    Step(); // loads One
    Step(); // the askers ask
    // Drops the first index of each asker's loop, already recorded, so that what remains is what
    // runs after the request to change scene.
    calls.clear();
    SceneManager::LoadScene("Two");
    Step(20);
    // The object kept across the load keeps its waits, while those of the leaving object and of
    // the scene are gone. The two-frame wait ends before the 0.05 s pace does, hence "kept wait"
    // ahead of "kept 1".
    EXPECT_EQ(calls, (std::vector<std::string>{"kept wait", "kept 1", "kept done"}));
}

TEST_F(LerpManagerTest, PresetCurvesAreIndexedByTheEnumAndAMissingOneIsNamed) {
    LerpManager* service = LerpManager::Instance();
    // The service starts with no curves here, so a lookup throws instead of giving a default
    // curve.
    EXPECT_THROW(LerpManager::PresetToAnimationCurve(PresetAnimationCurves::Out1Bounce), std::out_of_range);
    service->animationCurves = {AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 1, 1, 0)};
    // The second curve falls from 1 to 0 and gives 0.75 at 0.25, where the first would give 0.25,
    // so the value shows which slot was read.
    EXPECT_FLOAT_EQ(LerpManager::PresetToAnimationCurve(PresetAnimationCurves::InTop1Out0Bounce).Evaluate(0.25f),
                    0.75f);
    // Leaves just the first slot, so the preset that worked a moment ago is now out of range.
    service->animationCurves.resize(1);
    try {
        LerpManager::PresetToAnimationCurve(PresetAnimationCurves::InTop1Out0Bounce);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "(singleton) LerpManager: LerpManager.animationCurves has no curve for preset "
                                         "InTop1Out0Bounce (it holds 1)");
    }
}

TEST_F(LerpManagerTest, AMissingActionIsAnError) {
    EXPECT_THROW(LerpManager::WaitForFrames(1, {}), std::invalid_argument);
    // An empty action is refused at the call, not when the wait ends. It is spelled out as a typed
    // std::function so that the count form of LoopWait is the one chosen.
    EXPECT_THROW(LerpManager::LoopWait(2, 0.1f, std::function<void(int, bool)>{}), std::invalid_argument);
}

} // namespace
