// The lifecycle order: Awake inside Instantiate, Start after every Awake of a load and before the
// first Update, Awake on first activation, OnDestroy on scene load for all but kept roots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records lifecycle calls as "tag.Event" strings in one shared list and compares it with the
// expected order. Recorder writes most of the entries, while Pool and Taker add their own to show
// nested creation. A typical test builds objects through LoadScene or Instantiate, checks what ran
// at once, clears the list, and calls Step to see what the next frame adds. The list is global, so
// the fixture empties it before each test.
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override {
        // Only the first Update is written down, which keeps the list short over several frames.
        // The counter still rises on each call.
        if (updates++ == 0) g_events.push_back(tag + ".Update");
    }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    std::string tag;
    int updates = 0;
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    // The list outlives a single test, so entries left by an earlier one would otherwise spoil the
    // comparison.
    void SetUp() override { g_events.clear(); }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeThenStartBeforeFirstUpdate) {
    LoadScene([] {
        GameObject::Create("a")->AddComponent<Recorder>("a");
        GameObject::Create("b")->AddComponent<Recorder>("b");
    });
    // Awake and OnEnable run as a pair per object, in creation order, before LoadScene returns.
    // Start has to wait for a frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_events.clear();
    Step();
    // Both Starts come before either Update, so an Update can rely on the Start of any object from
    // the same load.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, InstantiateRunsAwakeBeforeReturning) {
    LoadScene([] {});
    ObjectTemplate pf("thingPf", [](Transform* parent) {
        GameObject* go = GameObject::Create("thing", parent);
        go->AddComponent<Recorder>("t");
        go->transform().SetLocalScale(Vector3(2.0f));
        return go;
    });
    // No frame runs between this call and the check, so the events must come from Instantiate
    // itself.
    GameObject* copy = Instantiate(pf, Vector3(1, 2, 3), IdentityRotation());
    EXPECT_EQ(g_events, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(copy->transform().Position(), Vector3(1, 2, 3));
    // Instantiate sets position and rotation. The scale still comes from the template's builder.
    EXPECT_EQ(copy->transform().LocalScale(), Vector3(2.0f));
    EXPECT_EQ(pf.Scale(), Vector3(2.0f));
    g_events.clear();
    Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"t.Start", "t.Update"}));
}

// A pool that fills itself in its Awake, and a taker later in the same load that takes a copy in its own.
class Pool : public Component {
public:
    void Awake() override {
        g_events.push_back("pool.Awake");
        ObjectTemplate copy("copyPf", [](Transform* parent) {
            GameObject* go = GameObject::Create("copy", parent);
            go->AddComponent<Recorder>("copy");
            return go;
        });
        for (int i = 0; i < 2; ++i) {
            // The copy wakes and is enabled inside Instantiate, so switching it off next gives it
            // an OnDisable. That makes three entries per copy before "pool.filled".
            GameObject* go = Instantiate(copy);
            go->SetActive(false);
            free.push_back(go);
        }
        g_events.push_back("pool.filled");
    }
    // Hands out the copy added last, or null when none is left. The copy was awake before, so
    // switching it on runs OnEnable but no second Awake.
    GameObject* Take() {
        if (free.empty()) return nullptr;
        GameObject* go = free.back();
        free.pop_back();
        go->SetActive(true);
        return go;
    }
    std::vector<GameObject*> free;
};

class Taker : public Component {
public:
    explicit Taker(Pool* pool) : pool(pool) {}
    void Awake() override {
        g_events.push_back("taker.Awake");
        // Needs the pool to be filled already. That holds because the pool is created first in the
        // load and so wakes first.
        taken = pool->Take();
    }
    Pool* pool;
    GameObject* taken = nullptr;
};

TEST_F(LifecycleTest, InstantiateInsideAnAwakeOfALoadWakesOnlyWhatItMade) {
    Pool* pool = nullptr;
    Taker* taker = nullptr;
    LoadScene([&] {
        pool = GameObject::Create("pool")->AddComponent<Pool>();
        taker = GameObject::Create("taker")->AddComponent<Taker>(pool);
        GameObject::Create("c")->AddComponent<Recorder>("c");
    });
    // The Instantiate calls inside the pool's Awake must not wake taker or c early, although both
    // already exist. They follow in creation order after "pool.filled", and the taken copy shows
    // OnEnable alone.
    EXPECT_EQ(g_events, (std::vector<std::string>{"pool.Awake", "copy.Awake", "copy.OnEnable", "copy.OnDisable",
                                                  "copy.Awake", "copy.OnEnable", "copy.OnDisable", "pool.filled",
                                                  "taker.Awake", "copy.OnEnable", "c.Awake", "c.OnEnable"}));
    ASSERT_NE(taker->taken, nullptr);
    EXPECT_TRUE(taker->taken->ActiveInHierarchy());
    // Two copies were made and one was taken.
    EXPECT_EQ(pool->free.size(), 1u);
}

TEST_F(LifecycleTest, ObjectActivatedDuringAConstructionWakesWhenItCloses) {
    GameObject* sleeper = nullptr;
    LoadScene([&] {
        sleeper = GameObject::Create("sleeper");
        sleeper->SetActive(false);
    });
    sleeper->AddComponent<Recorder>("s"); // outside any construction, on an inactive object
    ObjectTemplate waker("wakerPf", [&](Transform* parent) {
        // Runs while waker is still being built, so sleeper becomes active in the middle of a
        // construction it is not part of.
        sleeper->SetActive(true);
        return GameObject::Create("waker", parent);
    });
    Instantiate(waker);
    // waker has no Recorder, so both entries belong to sleeper: its wake-up was put off, not lost,
    // and happened once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(LifecycleTest, ATemplateThatFailsToBuildLeavesLaterObjectsAwake) {
    LoadScene([] {});
    ObjectTemplate broken("brokenPf", [](Transform*) -> GameObject* { throw DataError("brokenPf", "", "no model"); });
    // Both ways of running the builder fail, twice over, so that any state left behind by a throw
    // would add up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(broken.Scale(), DataError); // reading the authored placement builds a probe
        EXPECT_THROW(Instantiate(broken), DataError);
    }
    // Made outside a load, so it must wake at once. If a failed build still counted as open, Awake
    // would be held back and the list would stay empty.
    GameObject::Create("after")->AddComponent<Recorder>("after");
    EXPECT_EQ(g_events, (std::vector<std::string>{"after.Awake", "after.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* sleeper = nullptr;
    LoadScene([&] {
        sleeper = GameObject::Create("sleeper");
        sleeper->AddComponent<Recorder>("s");
        // Switched off before the load wakes its objects, so the Recorder misses that Awake and
        // gets it later.
        sleeper->SetActive(false);
    });
    Step(3);
    EXPECT_TRUE(g_events.empty());
    sleeper->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    // Awake runs once in a lifetime. The second activation brings only OnEnable.
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable"}));
}

TEST_F(LifecycleTest, ChildUnderInactiveParentWakesWithTheParent) {
    GameObject* parent = nullptr;
    LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->SetActive(false);
        // The child's own flag stays on. The inactive parent alone holds back its Awake, so
        // activating the parent is enough.
        GameObject::Create("child", &parent->transform())->AddComponent<Recorder>("c");
    });
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButKeptRoots) {
    int game = SceneManager::Register("Game", [] {
        GameObject::Create("plain")->AddComponent<Recorder>("plain");
        GameObject* kept = GameObject::Create("kept");
        kept->AddComponent<Recorder>("kept");
        DontDestroyOnLoad(kept);
    });
    int other = SceneManager::Register("Other", [] { GameObject::Create("next")->AddComponent<Recorder>("next"); });
    engine->LoadSceneNow(game);
    Step();
    g_events.clear();
    // Only asks for the change. The scene is swapped at the end of the next Step, after that
    // frame's updates.
    SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), game); // not before the end of the frame
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), other);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
    // The old objects are disabled and destroyed before the new ones wake. kept does not appear,
    // so it was neither disabled nor woken again, and next.Start is left for a later frame.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"plain.OnDisable", "plain.OnDestroy", "next.Awake", "next.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndWeakHandlesReadEmpty) {
    GameObject* go = nullptr;
    LoadScene([&] {
        go = GameObject::Create("doomed");
        GameObject::Create("child", &go->transform())->AddComponent<Recorder>("child");
    });
    Weak<GameObject> handle(go);
    // Tracks a component on a child, to show that destroying the parent takes its subtree along.
    Weak<Recorder> child(go->GetComponentInChildren<Recorder>());
    Destroy(go);
    EXPECT_TRUE(handle); // still there until the end of the frame
    Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = nullptr;
    LoadScene([&] { go = GameObject::Create("later"); });
    Weak<GameObject> handle(go);
    Destroy(go, 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(handle);
    // 0.4 seconds is short of the 0.5 delay, while 0.4 + 0.15 = 0.55 is past it. The margins leave
    // room for whole frames.
    StepSeconds(0.15f);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ThrowingStepIsLoggedAndOthersRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LoadScene([] {
        // The failing object is made first, so its exception comes before the turn of good and
        // would stop it if it left the update loop.
        GameObject::Create("bad")->AddComponent<Thrower>();
        GameObject::Create("good")->AddComponent<Recorder>("good");
    });
    Step();
    // The entry joins the object's name and the exception text.
    EXPECT_TRUE(log.Contains("bad: boom"));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "good.Update"), g_events.end());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
    Recorder* r = nullptr;
    LoadScene([&] { r = GameObject::Create("x")->AddComponent<Recorder>("x"); });
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step();
    // Exactly 1: the two frames spent disabled are not made up for.
    EXPECT_EQ(r->updates, 1);
}

} // namespace
