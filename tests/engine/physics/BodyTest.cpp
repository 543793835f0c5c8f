#include <gtest/gtest.h>
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"
using namespace engine;
class BodyTest : public testing_support::EngineFixture {};
TEST_F(BodyTest, Smoke) {
    RigidBody* body = nullptr;
    LoadScene([&] {
        GameObject::Create("floor")->AddComponent<BoxCollider>(Vector3(10, 1, 10), Vector3(0, -0.5f, 0));
        GameObject* ball = GameObject::Create("ball");
        ball->transform().SetPosition({0, 2, 0});
        ball->AddComponent<SphereCollider>(0.5f);
        body = ball->AddComponent<RigidBody>(1.0f);
    });
    StepSeconds(3.0f);
    EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.02f);
}
