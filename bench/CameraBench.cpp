// One frame of the camera rig (its physics-step and late work) with 16 virtual cameras that follow
// and look at moving targets with damping and noise, two of them live in a blend, against working out
// those two views and their blend in a plain function: the cost of the rig's bookkeeping.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/core/Core.h"

namespace {

using namespace engine;

constexpr int kCameras = 16;
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const NoiseProfile> Profile() {
    auto p = std::make_shared<NoiseProfile>();
    p->position = {{{1.5f, 2.0f, 0.7f}, {0.3f, 0.2f, 0.1f}}, {{7.0f, 9.0f, 5.0f}, {0.05f, 0.04f, 0.02f}}};
    p->rotation = {{{2.0f, 1.0f, 3.0f}, {2.0f, 1.0f, 0.5f}}};
    return p;
}

struct Rig {
    Rig() : engine(Options()) {
        rig = &engine.AddModule<CameraRigModule>();
        GameObject* main = GameObject::Create("Main Camera");
        driver = main->AddComponent<CameraRigDriver>();
        driver->updateMethod = CameraRigDriver::UpdateMethod::LateUpdate;
        driver->defaultBlend = {Ease::InOutSine, 1e9f}; // a blend that never ends
        auto profile = Profile();
        for (int i = 0; i < kCameras; ++i) {
            GameObject* target = GameObject::Create("Target");
            targets.push_back(&target->transform());
            GameObject* go = GameObject::Create("Cam");
            auto* c = go->AddComponent<VirtualCamera>();
            c->priority = i;
            c->SetFollow(&target->transform());
            c->SetLookAt(&target->transform());
            c->lookAtDamping = 0.3f;
            go->AddComponent<FollowOffset>()->followOffset = {0, 3, -6};
            go->AddComponent<NoiseChannel>()->noiseProfile = profile;
            cameras.push_back(c);
        }
        Frame();
        cameras[kCameras - 2]->priority = 100; // the blend from the last to this one starts
        Frame();
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.store = std::make_unique<MemoryStoreBackend>();
        return o;
    }
    void Frame() {
        for (Transform* t : targets) t->Translate({0.0f, 0.0f, 0.1f});
        rig->PhysicsStep(0.02f);
        rig->LateAdvance(kFrame);
    }
    Engine engine;
    CameraRigModule* rig = nullptr;
    CameraRigDriver* driver = nullptr;
    std::vector<Transform*> targets;
    std::vector<VirtualCamera*> cameras;
};

void BM_CameraRigFrame16Cameras(benchmark::State& state) {
    Rig r;
    for (auto _ : state) {
        r.Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CameraRigFrame16Cameras);

// The same two views by hand: damped follow, damped aim, noise, the eased blend, one write.
void BM_PlainTwoCameraBlend(benchmark::State& state) {
    Rig r;
    auto profile = Profile();
    Transform& out = r.driver->transform();
    Transform* targets[2] = {r.targets[kCameras - 1], r.targets[kCameras - 2]};
    Vector3 position[2] = {Vector3(0.0f), Vector3(0.0f)};
    Quaternion rotation[2] = {IdentityRotation(), IdentityRotation()};
    double noiseTime = 0.0;
    float blend = 0.0f;
    for (auto _ : state) {
        for (Transform* t : r.targets) t->Translate({0.0f, 0.0f, 0.1f});
        noiseTime += kFrame;
        CameraState views[2];
        for (int i = 0; i < 2; ++i) {
            Vector3 desired = targets[i]->Position() + Vector3(0, 3, -6);
            position[i] += (desired - position[i]) * DampingShare(1.0f, kFrame);
            rotation[i] =
                glm::slerp(rotation[i], LookRotation(targets[i]->Position() - position[i]), DampingShare(0.3f, kFrame));
            Vector3 p, e;
            profile->Sample(noiseTime, 1, p, e);
            views[i] = {position[i] + rotation[i] * p, rotation[i] * EulerToQuaternion(e), 60.0f};
        }
        blend += kFrame * 1e-9f;
        CameraState v = CameraState::Lerp(views[0], views[1], EvaluateEase(Ease::InOutSine, blend));
        out.SetPositionAndRotation(v.position, v.rotation);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainTwoCameraBlend);

} // namespace
