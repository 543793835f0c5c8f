#pragma once
// A scene with the rig module, a main camera carrying the rig driver, and helpers for virtual cameras.
#include "engine/camera/CameraRig.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace rig_test {

using namespace engine;

inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

/// Moves its object by `step` in the lifecycle step it is told.
class Mover : public Component {
public:
    enum class When { FixedUpdate, Update, LateUpdate };
    When when = When::Update;
    Vector3 step{1.0f, 0.0f, 0.0f};
    void FixedUpdate() override { Move(When::FixedUpdate); }
    void Update() override { Move(When::Update); }
    void LateUpdate() override { Move(When::LateUpdate); }

private:
    void Move(When now) {
        if (now == when) transform().Translate(step);
    }
};

class RigFixture : public testing_support::EngineFixture {
protected:
    RigFixture() { engine->AddModule<CameraRigModule>(); }

    /// Builds the scene: the main camera with its driver, then whatever `more` adds. The clocks start
    /// again at 0, so the physics steps fall at the same frames in every scene a test builds.
    void Build(std::function<void()> more = {}) {
        engine->time.time = engine->time.fixedTime = 0.0;
        LoadScene([this, more] {
            main = GameObject::Create("Main Camera");
            main->AddComponent<Camera>();
            driver = main->AddComponent<CameraRigDriver>();
            if (more) more();
        });
    }

    VirtualCamera* MakeCamera(const std::string& name, Vector3 at, int priority) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }

    FollowOffset* Follow(VirtualCamera* camera, Transform* target, Vector3 offset, Vector3 damping) {
        camera->SetFollow(target);
        auto* body = camera->gameObject().AddComponent<FollowOffset>();
        body->followOffset = offset;
        body->damping = damping;
        return body;
    }

    Vector3 CameraPosition() const { return main->transform().Position(); }

    GameObject* main = nullptr;
    CameraRigDriver* driver = nullptr;
};

} // namespace rig_test
