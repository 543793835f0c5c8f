// One whole frame (null renderer: skinning and draw lists included) of a scene holding the player's
// mutant resting on a floor, with its arms in the middle of an evolve (both stock handlers, 25% to
// 75% of the blend), against the same frame with no blend running. The ratio is the blend's cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/MutantTemplates.h"
#include "engine/anim/AnimModule.h"
#include "engine/blend/MeshBlendConverter.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/mutant/Mutant.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
    std::unique_ptr<Engine> engine;
    Mutant* mutant = nullptr;
};

Scene NewScene() {
    EngineOptions o;
    o.store = std::make_unique<MemoryStoreBackend>();
    Scene s;
    s.engine = std::make_unique<Engine>(std::move(o));
    s.engine->AddModule<TweenModule>();
    s.engine->AddModule<AnimModule>();
    s.engine->AddModule<RenderModule>();
    SceneManager::Register("Bench", [&s] {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform().SetPosition({0.0f, 0.8f, 3.0f});
        camera->transform().LookAt({0.0f, 0.6f, 0.0f});
        camera->AddComponent<Camera>();
        GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
        s.mutant = Instantiate<Mutant>(content::MutantTemplate(), {0, 0.02f, 0}, IdentityRotation());
    });
    s.engine->LoadSceneNow(0);
    // Let the ragdoll come to rest, so both frames pay the same physics.
    for (int i = 0; i < 180; ++i) Frame::Run(*s.engine, kFrame);
    return s;
}

// The fraction of the arms' blend running now (0 with none).
float BlendFraction(Mutant& mutant) {
    for (MeshBlendConverter* c : mutant.gameObject().GetComponentsInChildren<MeshBlendConverter>())
        if (!c->Finished()) return c->Fraction();
    return 1.0f;
}

const MutantAnimals kCycle[] = {MutantAnimals::Rhino, MutantAnimals::Shark, MutantAnimals::Crab, MutantAnimals::Eagle};

void BM_MutantFrameMidEvolve(benchmark::State& state) {
    Scene s = NewScene();
    int next = 0;
    auto evolve = [&] {
        s.mutant->ChangePart(InjectionOption(Parts::Arms, kCycle[next++ % 4]), true);
        while (BlendFraction(*s.mutant) < 0.25f) Frame::Run(*s.engine, kFrame);
    };
    evolve();
    for (auto _ : state) {
        Frame::Run(*s.engine, kFrame);
        if (BlendFraction(*s.mutant) > 0.75f) {
            state.PauseTiming();
            evolve();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MutantFrameMidEvolve);

void BM_MutantFrameNoBlend(benchmark::State& state) {
    Scene s = NewScene();
    for (auto _ : state) Frame::Run(*s.engine, kFrame);
}
BENCHMARK(BM_MutantFrameNoBlend);

} // namespace
