#pragma once
// Small helpers for physics tests: a floor, a ball, a component that hears the reports.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

/// Counts and keeps the reports its object hears.
class ReportRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->Name());
        last = c;
    }
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    Collision last;
};

/// Moves its node by `velocity` units per second in each fixed step.
class NodeMover : public Component {
public:
    explicit NodeMover(Vector3 velocity) : velocity(velocity) {}
    void FixedUpdate() override { transform().Translate(velocity * Time::DeltaTime()); }
    Vector3 velocity;
};

/// A static box floor, its top at `top`.
inline GameObject* Floor(float top = 0.0f, const std::string& name = "Floor") {
    GameObject* floor = GameObject::Create(name);
    floor->transform().SetPosition({0.0f, top - 0.5f, 0.0f});
    floor->AddComponent<BoxCollider>(Vector3(20.0f, 1.0f, 20.0f));
    return floor;
}

/// A dynamic ball of `radius` at `at`.
inline RigidBody* Ball(Vector3 at, float radius = 0.5f, const std::string& name = "Ball", float mass = 1.0f) {
    GameObject* ball = GameObject::Create(name);
    ball->transform().SetPosition(at);
    ball->AddComponent<SphereCollider>(radius);
    return ball->AddComponent<RigidBody>(mass);
}

} // namespace physics_test
