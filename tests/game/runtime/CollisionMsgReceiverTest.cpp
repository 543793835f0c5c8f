// The collision relays: every listener hears every entry of the receiver's object, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/runtime/CollisionMsgReceiver.h"
#include "game/runtime/CollisionMsgSender.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CollisionMsgReceiverTest : public testing_support::EngineFixture {};

TEST_F(CollisionMsgReceiverTest, RelaysTriggerAndCollisionEntriesToListenersInOrder) {
    CollisionMsgReceiver* receiver = nullptr;
    LoadScene([&] {
        GameObject* blade = GameObject::Create("Blade");
        // The ball, of radius 0.25, starts at y = 1 and falls through this thin trigger around y =
        // 0 before it reaches the solid box two units lower, so the trigger entry has to come
        // first.
        blade->AddComponent<BoxCollider>(Vector3(2.0f, 0.2f, 2.0f))->SetTrigger(true);
        blade->AddComponent<BoxCollider>(Vector3(2.0f, 0.2f, 2.0f), Vector3(0.0f, -2.0f, 0.0f));
        receiver = blade->AddComponent<CollisionMsgReceiver>();
        blade->AddComponent<CollisionMsgSender>();
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition({0.0f, 1.0f, 0.0f});
        ball->AddComponent<SphereCollider>(0.25f);
        ball->AddComponent<RigidBody>(1.0f);
        ball->AddComponent<CollisionMsgSender>();
    });
    std::vector<std::string> heard;
    // The listeners can only be added now: `receiver` is null until LoadScene has run the builder.
    // They write to `heard` by reference, so it must outlive the stepping below.
    receiver->onTriggerEnter.push_back([&](Collider& c) { heard.push_back("first trigger " + c.gameObject().Name()); });
    receiver->onTriggerEnter.push_back(
        [&](Collider& c) { heard.push_back("second trigger " + c.gameObject().Name()); });
    receiver->onCollisionEnter.push_back(
        [&](const Collision& c) { heard.push_back("collision " + c.gameObject->Name()); });
    StepSeconds(2.0f, 0.02f);
    // Comparing the whole vector also rules out repeats: one trigger entry reaches both listeners
    // in the order they were pushed, and one collision entry follows.
    EXPECT_EQ(heard, (std::vector<std::string>{"first trigger Ball", "second trigger Ball", "collision Ball"}));
}

TEST_F(CollisionMsgReceiverTest, AnEntryWithNoListenerChangesNothing) {
    LoadScene([&] {
        GameObject* gate = GameObject::Create("Gate");
        gate->AddComponent<SphereCollider>(1.0f)->SetTrigger(true);
        gate->AddComponent<CollisionMsgReceiver>();
        // The ball is created at the origin, already inside the gate's sphere, so the entry comes
        // within the three steps without any fall.
        GameObject* ball = GameObject::Create("Ball");
        ball->AddComponent<SphereCollider>(0.25f);
        ball->AddComponent<RigidBody>(1.0f);
    });
    Step(3, 0.02f);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
