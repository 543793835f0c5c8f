// The animator on the test rig: states, cross-fades, masked layers, triggers, exit times, the
// name test, events crossed by the playhead, and the disabled animator that writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace anim_test;

namespace {

// Records the events it gets, through two forms of handler: Hit takes the whole event and Miss
// takes nothing. Names are bound in the constructor, so the component listens from the moment it
// is added.
struct Listener : Component, AnimationEventReceiver {
    Listener() {
        OnAnimationEvent("Hit", &Listener::Hit);
        OnAnimationEvent("Miss", &Listener::Miss);
    }
    void Hit(const AnimationEvent& e) {
        calls.push_back("Hit");
        lastFloat = e.floatParameter;
        lastInt = e.intParameter;
    }
    void Miss() { calls.push_back("Miss"); }
    std::vector<std::string> calls;
    float lastFloat = 0.0f;
    int lastInt = 0;
};

// Disables the animator on its first Hit.
struct Stopper : Component, AnimationEventReceiver {
    // Added to the rig after the Listener, which therefore still hears the Hit that does the
    // disabling.
    Stopper() { OnAnimationEvent("Hit", &Stopper::Hit); }
    void Hit() { GetComponent<Animator>()->SetEnabled(false); }
};

// Notes what LateUpdate sees of the hips and when events come.
struct Watcher : Component, AnimationEventReceiver {
    // Events and LateUpdate write into one list, so their order within a frame can be read from
    // it.
    Watcher() { OnAnimationEvent("Hit", &Watcher::Hit); }
    void Hit() { order.push_back("event"); }
    void LateUpdate() override {
        order.push_back("late");
        seen = transform().FindDeep("Hips")->LocalPosition();
    }
    std::vector<std::string> order;
    Vector3 seen{0.0f};
};

// The third form of handler, taking just the event's float. It binds no Miss, so that event passes
// it by.
struct FloatListener : Component, AnimationEventReceiver {
    FloatListener() { OnAnimationEvent("Hit", &FloatListener::Hit); }
    void Hit(float value) { values.push_back(value); }
    std::vector<float> values;
};

class AnimatorTest : public testing_support::EngineFixture {
protected:
    // Loads a fresh scene and replaces rig, listener and animator. Pointers from an earlier call
    // must not be used afterwards, and a table of cases can call it once per case to start with an
    // empty call list.
    Animator* Make(nlohmann::json json = ControllerJson()) {
        LoadScene([&] {
            rig = BuildRig();
            listener = rig->AddComponent<Listener>();
            animator = rig->AddComponent<Animator>(RigController(json));
        });
        return animator;
    }
    Transform& Node(const std::string& name) { return *rig->transform().FindDeep(name); }
    std::string CurrentName(int layer) const { return std::string(animator->GetCurrentAnimatorStateInfo(layer).name); }

    GameObject* rig = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

// In the order of kPoseA and kPoseB, so that one index serves the names and the expected poses.
const char* const kBones[] = {"Hips", "Spine", "Head", "Leg"};

TEST_F(AnimatorTest, PlaysTheDefaultStateOnTheBonesUnderItsObject) {
    Make();
    EXPECT_EQ(animator->BoneCount(), 4);
    Step(1, 0.1f);
    // The upper layer sits in its Empty state and adds nothing, so the spine and the head also
    // show A unmixed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), kPoseA[size_t(i)]) << kBones[i];
    EXPECT_EQ(CurrentName(0), "A");
    EXPECT_EQ(CurrentName(1), "Empty");
    // The front line is only read when the expectation fails, that is, when there is one.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(AnimatorTest, CrossFadeHalfwayBlendsEveryBoneHalfway) {
    Make();
    Step(1, 0.1f);
    animator->CrossFade("B", 0.5f); // half of A's one second
    Step(1, 0.25f);
    // The midpoints of the two poses: the hips go from x 0 in A to x 2 in B, so they stand at 1.
    const Vector3 expected[] = {{1, 0, 0}, {1, 2, 0}, {1, 3, 0}, {1, -2, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), expected[i]) << kBones[i];
    Quaternion half = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
    EXPECT_NEAR(glm::dot(Node("Spine").LocalRotation(), half), 1.0f, 1e-6f);
    // The second quarter second completes the half-second fade, and B stands exactly, with nothing
    // left of A.
    Step(1, 0.25f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), kPoseB[size_t(i)]) << kBones[i];
    // The same fade in seconds, back to A.
    animator->CrossFadeInFixedTime("A", 0.25f);
    // Half of 0.25 s. The midpoint is the same in both directions, so the same expected values
    // serve again.
    Step(1, 0.125f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), expected[i]) << kBones[i];
}

// Plays B on the upper layer while the base stays in A, then raises the weight and empties the
// layer again. The hips and the leg must keep A through all of it.
TEST_F(AnimatorTest, AMaskedLayerOverridesOnlyItsBonesByItsWeight) {
    Make();
    // Play has no fade, so after one step only the layer's weight decides how much of B is seen.
    animator->Play("B", 1);
    Step(1, 0.1f);
    // "Upper" at weight 0.5 masks the spine and the head under it; the hips and the leg keep A.
    const Vector3 half[] = {{0, 0, 0}, {1, 2, 0}, {1, 3, 0}, {0, -1, 0}};
    // The spine is at (0, 1, 0) in A and (2, 3, 0) in B, so weight 0.5 puts it at (1, 2, 0).
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), half[i]) << kBones[i];
    Quaternion halfTurn = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
    EXPECT_NEAR(glm::dot(Node("Spine").LocalRotation(), halfTurn), 1.0f, 1e-6f);
    animator->SetLayerWeight(1, 1.0f);
    Step(1, 0.1f);
    // At full weight the masked bones show B alone, while the others are still the base layer's.
    const Vector3 full[] = {{0, 0, 0}, {2, 3, 0}, {2, 4, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), full[i]) << kBones[i];
    // Back to its empty state, the layer yields every bone to the base again.
    animator->Play("Empty", 1);
    Step(1, 0.1f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Node(kBones[i]).LocalPosition(), kPoseA[size_t(i)]) << kBones[i];
}

TEST_F(AnimatorTest, EventsFireOnceEachTimeThePlayheadCrossesThem) {
    // "Tick" calls Hit at 0.25 s and Miss at 0.75 s of its one second; "Once" is the same clip clamped.
    struct Case {
        const char* what;
        const char* state;
        float speed;
        float start; // normalised
        std::vector<float> steps;
        std::vector<std::string> calls;
    };
    // Start and steps are in a clip of one second, so normalised time and seconds agree. The large
    // step covers 8 * 0.3 = 2.4 s and so passes 0.25, 0.75, 1.25, 1.75 and 2.25. At speed 2 the
    // playhead goes 0.2, 0.4, 0.6 and passes 0.25 once. Across the loop it goes from 0.9 to 1.1
    // and then 1.3, which passes the next Hit at 1.25. A start exactly on an event counts as
    // crossing it, and the clamped clip calls nothing more once it has ended.
    const Case cases[] = {
        {"a crossing, once", "Tick", 1, 0, {0.2f, 0.1f, 0.1f, 0.1f}, {"Hit"}},
        {"not reached", "Tick", 1, 0, {0.2f}, {}},
        {"from its very time", "Tick", 1, 0.25f, {0.1f}, {"Hit"}},
        {"across a loop", "Tick", 1, 0.9f, {0.2f, 0.2f}, {"Hit"}},
        {"one large step", "Tick", 8, 0, {0.3f}, {"Hit", "Miss", "Hit", "Miss", "Hit"}},
        {"at speed 2", "Tick", 2, 0, {0.1f, 0.1f, 0.1f}, {"Hit"}},
        {"never at speed 0", "Tick", 0, 0.2f, {0.25f, 0.25f, 0.25f, 0.25f}, {}},
        {"clamped, once past the end", "Once", 8, 0, {0.3f, 0.3f}, {"Hit", "Miss"}},
    };
    for (const Case& k : cases) {
        // A new scene for each case, so calls and playhead do not carry over from the one before.
        Make();
        animator->speed = k.speed;
        animator->Play(k.state, 0, k.start);
        for (float dt : k.steps) Step(1, dt);
        EXPECT_EQ(listener->calls, k.calls) << k.what;
    }
}

TEST_F(AnimatorTest, EventsCallEveryEnabledComponentThatHandlesTheirName) {
    Make();
    auto* floats = rig->AddComponent<FloatListener>();
    auto* disabled = rig->AddComponent<Listener>();
    // The same type as the listener that does get called, so being disabled is the only reason for
    // its empty list.
    disabled->SetEnabled(false);
    animator->Play("Tick", 0, 0.0f);
    // The playhead goes from 0 to 0.3 and passes Hit at 0.25 but not yet Miss at 0.75.
    Step(1, 0.3f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(listener->lastFloat, 1.5f);
    EXPECT_EQ(listener->lastInt, 2);
    // The same event reaches this handler as its bare float, while the Listener reads float and
    // int from the whole event.
    EXPECT_EQ(floats->values, (std::vector<float>{1.5f}));
    EXPECT_TRUE(disabled->calls.empty());
    // Two steps take the playhead from 0.3 to 0.8, past Miss at 0.75.
    Step(2, 0.25f); // Miss: FloatListener does not handle it, and nothing complains
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Hit", "Miss"}));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A trigger stays set until a transition that can start from the current state takes it, or until
// it is reset by hand.
TEST_F(AnimatorTest, ATriggerStartsItsTransitionAndIsTaken) {
    Make();
    animator->SetTrigger("Back"); // its transition leaves B only: it waits
    Step(1, 0.1f);
    EXPECT_EQ(CurrentName(0), "A");
    EXPECT_TRUE(animator->GetTrigger("Back"));
    animator->ResetTrigger("Back");
    EXPECT_FALSE(animator->GetTrigger("Back"));

    animator->SetTrigger("Go");
    // This transition is already over after one step of 0.1 s, so the hips stand exactly in B.
    Step(1, 0.1f);
    EXPECT_EQ(CurrentName(0), "B");
    EXPECT_FALSE(animator->GetTrigger("Go"));
    EXPECT_EQ(Node("Hips").LocalPosition(), kPoseB[0]);

    animator->SetTrigger("Back");
    Step(1, 0.25f); // a fade of half of B's second, halfway
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(std::string(animator->GetNextAnimatorStateInfo(0).name), "A");
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(1, 0, 0));
    // The trigger is taken when the fade starts, not when it ends: here the fade is still halfway.
    EXPECT_FALSE(animator->GetTrigger("Back"));
}

// Follows a layer through a whole reaction: a trigger fades it into B, B's exit time starts the
// way back by itself, and Empty gives the bones back to the base.
TEST_F(AnimatorTest, AHitReactionOnTheUpperLayerFadesInAndBackOut) {
    nlohmann::json json = ControllerJson();
    json["triggers"].push_back("Hurt");
    // Raised from the 0.5 of the standard controller, so that B shows whole on the masked bones.
    json["layers"][1]["weight"] = 1.0;
    // It names no state to leave, and the trigger takes the layer out of Empty.
    json["transitions"].push_back({{"layer", "Upper"}, {"trigger", "Hurt"}, {"to", "B"}, {"length", 0.25}});
    json["transitions"].push_back(
        {{"layer", "Upper"}, {"from", "B"}, {"to", "Empty"}, {"exitTime", 0.5}, {"length", 0.25}});
    Make(json);
    animator->SetTrigger("Hurt");
    Step(1, 0.125f); // halfway into B (a quarter of Empty's one second)
    EXPECT_EQ(Node("Head").LocalPosition(), Vector3(1, 3, 0));
    // The hips are outside the layer's mask, so the reaction leaves them in A.
    EXPECT_EQ(Node("Hips").LocalPosition(), kPoseA[0]);
    Step(1, 0.125f);
    EXPECT_EQ(CurrentName(1), "B");
    EXPECT_EQ(Node("Head").LocalPosition(), kPoseB[2]);
    EXPECT_FALSE(animator->IsInTransition(1)); // B at 0.25 s: not yet its exit time
    // B's clock has run since its fade began: 0.25 s at the end of the fade, then 0.375 and 0.5,
    // where the exit time starts the transition.
    Step(2, 0.125f);                           // B reaches half its length and starts back
    EXPECT_EQ(CurrentName(1), "B");
    EXPECT_TRUE(animator->IsInTransition(1));
    EXPECT_EQ(std::string(animator->GetNextAnimatorStateInfo(1).name), "Empty");
    // The way back lasts a quarter of B's one second, so 0.125 s is its middle and the head is
    // again between (0, 2, 0) and (2, 4, 0).
    Step(1, 0.125f); // halfway out
    EXPECT_EQ(Node("Head").LocalPosition(), Vector3(1, 3, 0));
    Step(1, 0.125f);
    EXPECT_EQ(CurrentName(1), "Empty");
    EXPECT_EQ(Node("Head").LocalPosition(), kPoseA[2]);
}

// The current state is the one being left, and its time runs on, until the fade is over; only then
// does the target take its place. Code that tests names during a fade gets the old state.
TEST_F(AnimatorTest, TheNameTestShowsTheStateLeftUntilTheFadeEnds) {
    Make();
    Step(1, 0.1f);
    // The last argument starts B at its beginning. The fade lasts half of A's one second.
    animator->CrossFade("B", 0.5f, 0, 0.0f);
    struct Case {
        float step;
        const char* current;
        bool fading;
        float normalized; // of the current state
    };
    // A has played 0.1 s when the fade starts, so it reads 0.35 a quarter second in. When B takes
    // over after 0.5 s it already reads 0.5, because it has been playing since the fade began.
    const Case cases[] = {
        {0.0f, "A", true, 0.1f}, {0.25f, "A", true, 0.35f}, {0.25f, "B", false, 0.5f}, {0.25f, "B", false, 0.75f}};
    for (const Case& k : cases) {
        // The first case looks at the state right after the call, before a frame has run.
        if (k.step > 0.0f) Step(1, k.step);
        AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(k.current)) << info.name << " after " << k.step;
        EXPECT_TRUE(info.IsName(std::string("Base.") + k.current));
        EXPECT_TRUE(animator->IsCurrentState(0, k.current));
        EXPECT_EQ(animator->IsInTransition(0), k.fading);
        EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).IsName("B"), k.fading);
        EXPECT_NEAR(info.normalizedTime, k.normalized, 1e-6f) << k.current;
    }
}

// A name or a layer that does not exist must leave state, fade and playhead as they were, and the
// log line must say which one was asked for.
TEST_F(AnimatorTest, AnUnknownStateLogsOneLineAndChangesNothing) {
    Make();
    animator->Play("B");
    Step(1, 0.25f);
    // Drops earlier lines, so that the count below belongs to the three calls that follow.
    log.Clear();
    animator->Play("Run");
    animator->CrossFade("Walk", 0.25f);
    // A is a known state, so here only the layer number is wrong.
    animator->Play("A", 7);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_NE(log.Lines()[0].find("\"Run\""), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find("\"Walk\""), std::string::npos) << log.Lines()[1];
    EXPECT_NE(log.Lines()[2].find("layer 7"), std::string::npos) << log.Lines()[2];
    EXPECT_EQ(CurrentName(0), "B");
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
}

TEST_F(AnimatorTest, PlayKeepsAStateThatPlaysUnlessGivenATime) {
    Make();
    animator->Play("Tick");
    Step(1, 0.25f);
    // Without a time, asking for the state that already plays is no restart, so this may be called
    // each frame.
    animator->Play("Tick");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    // With a time it jumps, and the new time can be read at once, before the next step.
    animator->Play("Tick", 0, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    animator->speed = 2.0f;
    // At speed 2 these 0.125 s move the playhead by 0.25, from 0.5 to 0.75.
    Step(1, 0.125f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-6f);
    EXPECT_NEAR(Node("Hips").LocalPosition().x, 0.75f, 1e-6f);
}

TEST_F(AnimatorTest, AStateLeavesOnItsExitTime) {
    Make();
    animator->Play("Punch");
    Step(1, 0.25f);
    EXPECT_EQ(CurrentName(0), "Punch");
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(5, 0, 0));
    // The playhead would be at 0.55 s. One step both takes the exit and brings the hips back to A.
    Step(1, 0.3f); // past its half second
    EXPECT_EQ(CurrentName(0), "A");
    EXPECT_EQ(Node("Hips").LocalPosition(), kPoseA[0]);
}

TEST_F(AnimatorTest, ADisabledAnimatorWritesNothingAndCallsNothing) {
    Make();
    animator->Play("Tick", 0, 0.0f);
    animator->SetEnabled(false);
    // A position that no clip gives, so a write by the animator would show.
    Node("Hips").SetLocalPosition({9, 9, 9});
    Step(1, 0.3f);
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(9, 9, 9));
    EXPECT_TRUE(listener->calls.empty());
    animator->SetEnabled(true);
    Step(1, 0.3f);
    // The playhead stood still while the animator was disabled: after two steps of 0.3 s it is at
    // 0.3, not 0.6, and Hit comes now for the first time.
    EXPECT_NEAR(Node("Hips").LocalPosition().x, 0.3f, 1e-6f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Hit"}));
}

TEST_F(AnimatorTest, ABareAnimatorDoesNothingAndSaysSoWhenAsked) {
    LoadScene([&] {
        rig = BuildRig();
        // No controller is given, so the animator has no layers or states.
        animator = rig->AddComponent<Animator>();
    });
    Node("Hips").SetLocalPosition({1, 2, 3});
    Step(1, 0.1f);
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(animator->LayerCount(), 0);
    EXPECT_FALSE(animator->IsCurrentState(0, "Idle"));
    animator->Play("Idle");
    // The step and the two queries before it stay silent; only the request to play a state is
    // logged.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, AFadeCutShortFadesOnFromWhereTheLayerStood) {
    Make();
    animator->CrossFade("B", 0.5f);
    Step(1, 0.25f);
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(1, 0, 0));
    // Turning back in the middle makes B the state being left, though it was never reached in
    // full. The new fade must start from the blended pose, not from B's own.
    animator->CrossFade("A", 0.5f);
    EXPECT_EQ(CurrentName(0), "B");
    EXPECT_EQ(std::string(animator->GetNextAnimatorStateInfo(0).name), "A");
    // A step of no time writes the pose at the very start of the new fade. Starting from B itself
    // would put the hips at x 2.
    Step(1, 0.0f);
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(1, 0, 0)) << "no jump where the fade turned";
    Step(1, 0.25f);
    // Halfway from x 1, where the first fade stopped, to A's x 0.
    EXPECT_EQ(Node("Hips").LocalPosition(), Vector3(0.5f, 0, 0));
    Step(1, 0.25f);
    EXPECT_EQ(CurrentName(0), "A");
    EXPECT_EQ(Node("Hips").LocalPosition(), kPoseA[0]);
}

TEST_F(AnimatorTest, AHandlerThatDisablesTheAnimatorEndsItsEvents) {
    Make();
    // Components hear an event in the order they were added here, so the Listener gets the first
    // Hit before the animator is disabled.
    rig->AddComponent<Stopper>();
    animator->speed = 8.0f;
    animator->Play("Tick", 0, 0.0f);
    // The five crossings fall in one step, so the disabling must be noticed between events and not
    // just at the next frame.
    Step(1, 0.3f); // crosses Hit, Miss, Hit, Miss, Hit
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Hit"}));
    EXPECT_FALSE(animator->Enabled());
}

TEST_F(AnimatorTest, AnimatorsAdvanceAfterTheTweensAndBeforeLateUpdate) {
    Make();
    auto* watcher = rig->AddComponent<Watcher>();
    animator->Play("Tick", 0, 0.0f);
    // A tween on the same bone this frame: the animator's pose is the one that stands.
    Tweens::LocalMove(Node("Hips"), Vector3(7, 7, 7), 1.0f);
    Step(1, 0.3f);
    EXPECT_NEAR(Node("Hips").LocalPosition().x, 0.3f, 1e-6f);
    // The tween would have moved y off 0 on its way to 7. An exact 0 shows that the animator wrote
    // after it.
    EXPECT_EQ(Node("Hips").LocalPosition().y, 0.0f);
    // LateUpdate already saw the final pose, so code there may read the bones or adjust them.
    EXPECT_EQ(watcher->seen, Node("Hips").LocalPosition());
    EXPECT_EQ(watcher->order, (std::vector<std::string>{"event", "late"}));
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileGameTimeStands) {
    Make();
    animator->Play("Tick", 0, 0.0f);
    // Set to 0, so frames still run but game time does not advance, and the first step leaves the
    // playhead at 0.
    Time::SetTimeScale(0.0f);
    Step(1, 0.25f);
    EXPECT_EQ(Node("Hips").LocalPosition().x, 0.0f);
    animator->unscaledTime = true;
    Step(1, 0.25f);
    // Only the second step counts: the frame before the switch is not caught up, or x would be
    // 0.5.
    EXPECT_NEAR(Node("Hips").LocalPosition().x, 0.25f, 1e-6f);
}

} // namespace
