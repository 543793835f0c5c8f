// The frame's order of steps, fixed steps per gathered game time, and the delta cap.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/HeadlessPlatform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the probes and components below: each appends its step's name, so the vector holds the
// true call order of a frame and a test compares it whole. It is global, so a test clears it
// before the frame it wants to look at.
std::vector<std::string> g_order;

// Logs the module hooks under the names the expected lists use: Advance as "tweens", LateAdvance
// as "rig". The real modules are not needed to check the order.
struct Probe : EngineModule {
    void PhysicsStep(float) override { g_order.push_back("physics"); }
    void Advance(float, float) override { g_order.push_back("tweens"); }
    void LateAdvance(float) override { g_order.push_back("rig"); }
    void Render() override { g_order.push_back("render"); }
};

// Added before the tweens' module, yet the animators still advance after the tweens.
struct AnimatorProbe : EngineModule {
    void Animate(float, float) override { g_order.push_back("animators"); }
};

// Logs each lifecycle call, and runs a routine that logs once for every frame it is resumed in.
struct Steps : Component {
    Routine R() {
        for (;;) {
            // Waiting comes before logging, so the frame that starts the routine logs nothing for
            // it; "routine" first shows in the second frame.
            co_await NextFrame{};
            g_order.push_back("routine");
        }
    }
    void Start() override {
        g_order.push_back("start");
        StartRoutine(R());
    }
    void FixedUpdate() override { g_order.push_back("fixed"); }
    void Update() override { g_order.push_back("update"); }
    void LateUpdate() override {
        g_order.push_back("late");
        // Reads as empty once the other object is gone, so the second frame asks for no
        // destruction.
        if (destroyOther) Destroy(destroyOther.Get());
    }
    void OnDestroy() override { g_order.push_back("destroy " + gameObject().Name()); }
    Weak<GameObject> destroyOther;
};

class FrameTest : public testing_support::EngineFixture {
protected:
    // The vector outlives a single test, so entries of an earlier one would otherwise lead the
    // next list.
    void SetUp() override { g_order.clear(); }
};

TEST_F(FrameTest, StepsRunInOrder) {
    engine->AddModule<AnimatorProbe>();
    engine->AddModule<Probe>();
    Steps* s = nullptr;
    LoadScene([&] {
        s = GameObject::Create("a")->AddComponent<Steps>();
        GameObject* b = GameObject::Create("b");
        b->AddComponent<Steps>();
        s->destroyOther = b;
    });
    // Disabled before the first frame, b's component logs neither its start nor its updates, which
    // keeps the list to one object's steps. Its OnDestroy is still called.
    s->destroyOther->GetComponent<Steps>()->SetEnabled(false);
    Step(1, 0.02f);
    // Destroy is called in "late", yet "destroy b" comes after "render": an object marked for
    // destruction lives to the end of its frame.
    EXPECT_EQ(g_order, (std::vector<std::string>{"start", "fixed", "physics", "update", "tweens", "animators", "late",
                                                 "rig", "render", "destroy b"}));
    g_order.clear();
    Step(1, 0.02f);
    // The second frame has no "start", and the routine resumes between "update" and the tweens.
    EXPECT_EQ(g_order, (std::vector<std::string>{"fixed", "physics", "update", "routine", "tweens", "animators", "late",
                                                 "rig", "render"}));
}

// Names its steps; a spawner makes one more of its kind in its first FixedUpdate.
struct Named : Component {
    explicit Named(std::string name, bool spawns = false) : name(std::move(name)), spawns(spawns) {}
    void Start() override { g_order.push_back(name + ".start"); }
    void FixedUpdate() override {
        g_order.push_back(name + ".fixed");
        if (spawns) {
            // Cleared at once, so the second fixed step of the same frame does not spawn another.
            spawns = false;
            GameObject::Create("spawned")->AddComponent<Named>("spawned");
        }
    }
    void Update() override { g_order.push_back(name + ".update"); }
    std::string name;
    bool spawns;
};

TEST_F(FrameTest, StartComesBeforeTheFirstFixedStepOfNewAndActivatedObjects) {
    engine->AddModule<Probe>();
    GameObject* sleeper = nullptr;
    LoadScene([&] {
        GameObject::Create("old")->AddComponent<Named>("old");
        sleeper = GameObject::Create("sleeper");
        sleeper->AddComponent<Named>("sleeper");
        sleeper->SetActive(false);
    });
    Step(1, 0.02f);
    g_order.clear();
    // Made and activated between frames.
    GameObject::Create("made")->AddComponent<Named>("made");
    // Activated after "made" was created, yet "sleeper.start" is expected first: starts follow the
    // objects' order in the scene, not the order in which they became ready.
    sleeper->SetActive(true);
    Step(1, 0.02f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"sleeper.start", "made.start", "old.fixed", "sleeper.fixed",
                                                 "made.fixed", "physics", "old.update", "sleeper.update", "made.update",
                                                 "tweens", "rig", "render"}));
    // Made inside a fixed step: started before the next one.
    g_order.clear();
    GameObject::Create("spawner")->AddComponent<Named>("spawner", true);
    // 0.04 s holds two fixed steps of 0.02 s. The object spawned in the first takes no part in it;
    // it starts after that step's physics and runs from the second on.
    Step(1, 0.04f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"spawner.start",  "old.fixed",      "sleeper.fixed",  "made.fixed",
                                                 "spawner.fixed",  "physics",        "spawned.start",  "old.fixed",
                                                 "sleeper.fixed",  "made.fixed",     "spawner.fixed",  "spawned.fixed",
                                                 "physics",        "old.update",     "sleeper.update", "made.update",
                                                 "spawner.update", "spawned.update", "tweens",         "rig",
                                                 "render"}));
}

// Components of different types, side by side and nested: the frame calls like neighbours in one
// batch, and must keep hierarchy order across the batches and see changes made during the step.
struct Mover : Component {
    explicit Mover(std::string name) : name(std::move(name)) {}
    void Update() override {
        g_order.push_back(name);
        // Thrown after logging, so the list shows the call was made. The objects behind it must
        // still be updated, and the log must name the object that failed.
        if (name == "fails") throw std::runtime_error("broken");
    }
    std::string name;
};
// Changes other objects from inside its own Update, to show what the running step makes of it.
// Both handles are empty in the first frame, which therefore only spawns; the test fills them
// before the second.
struct Switcher : Mover {
    using Mover::Mover;
    void Update() override {
        Mover::Update();
        if (Component* c = off.Get()) c->SetEnabled(false);
        if (GameObject* g = hidden.Get()) g->SetActive(false);
        if (spawn) GameObject::Create("late")->AddComponent<Mover>("late");
        spawn = false;
    }
    Weak<Component> off;
    Weak<GameObject> hidden;
    bool spawn = true;
};
struct Inheritor : Mover { // its Update is Mover's
    using Mover::Mover;
};

TEST_F(FrameTest, MixedTypesRunInHierarchyOrderAndSeeChangesMadeDuringTheStep) {
    Switcher* switcher = nullptr;
    Mover* disabled = nullptr;
    GameObject* hidden = nullptr;
    LoadScene([&] {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Mover>("a1");
        a->AddComponent<Mover>("a2");
        // As a child of a, it runs after both of a's components and before the next root, although
        // its type differs from theirs.
        switcher = GameObject::Create("s", &a->transform())->AddComponent<Switcher>("switch");
        GameObject::Create("i", &a->transform())->AddComponent<Inheritor>("inherits");
        GameObject::Create("f")->AddComponent<Mover>("fails");
        disabled = GameObject::Create("d")->AddComponent<Mover>("disabled");
        hidden = GameObject::Create("h");
        hidden->AddComponent<Inheritor>("hidden");
        GameObject::Create("z")->AddComponent<Mover>("last");
    });
    Step(1, 0.02f);
    // "late" was made during the step: it runs from the next frame on.
    EXPECT_EQ(g_order,
              (std::vector<std::string>{"a1", "a2", "switch", "inherits", "fails", "disabled", "hidden", "last"}));
    EXPECT_TRUE(log.Contains("f: broken"));
    // Both targets come after the switcher in the hierarchy, so they are switched off before their
    // turn and must be missing from this very frame, not just from the next.
    switcher->off = disabled;
    switcher->hidden = hidden;
    g_order.clear();
    Step(1, 0.02f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"a1", "a2", "switch", "inherits", "fails", "last", "late"}));
}

TEST_F(FrameTest, FixedStepsFollowGatheredGameTime) {
    engine->AddModule<Probe>();
    LoadScene([] {});
    auto physics = [] { return std::count(g_order.begin(), g_order.end(), "physics"); };
    Step(1, 0.05f); // 2 steps, 0.01 carried
    EXPECT_EQ(physics(), 2);
    Step(1, 0.01f); // reaches 0.06: a third
    EXPECT_EQ(physics(), 3);
    Time::SetTimeScale(0.0f);
    // With a time scale of 0 no game time gathers, so five more frames add no physics step.
    Step(5, 0.05f);
    EXPECT_EQ(physics(), 3);
    Time::SetTimeScale(1.0f);
    Step(1, 5.0f); // a long frame counts at most 1/3 s of game time
    EXPECT_NEAR(engine->time.deltaTime, 1.0f / 3.0f, 1e-6f);
    // The three earlier steps used up the 0.06 s exactly. A third of a second then holds 16 whole
    // steps of 0.02 s (0.32 s), with about 0.013 s left over.
    EXPECT_EQ(physics(), 3 + 16);
    // The unscaled delta is not capped: it reports the full 5 s.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0f, 1e-6f);
}

TEST_F(FrameTest, HeadlessPlatformRunsExactSteps) {
    LoadScene([] {});
    HeadlessPlatform::Options o;
    o.step = 0.1f;
    o.maxFrames = 25;
    HeadlessPlatform platform(o);
    // The callback returns true each time, so it is maxFrames that ends the run.
    long frames = platform.Run(*engine, [&](float dt) {
        Frame::Run(*engine, dt);
        return true;
    });
    EXPECT_EQ(frames, 25);
    // 25 frames of 0.1 s make 2.5 s; each frame lies under the delta cap, so no time is lost.
    EXPECT_NEAR(engine->time.time, 2.5, 1e-5);
}

} // namespace
