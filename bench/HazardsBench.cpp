// One frame of the game scene on the level with the most obstacles, every obstacle moving (saws and
// fans spinning, axes and flails swinging, blades turning), against the same level with every
// obstacle's motion switched off before its start: what the hazards' motion adds to a frame.
#include <benchmark/benchmark.h>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/tween/TweenModule.h"
#include "game/hazards/Blade.h"
#include "game/hazards/RotatingObstacle.h"
#include "game/hazards/SwingingObstacle.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/utils/FileUtils.h"

namespace {

int BusiestLevel() {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= 20; ++n) {
        size_t count = VornTemplate::Utils::FileUtils::GetLevelInfo(n).obstacleObjects.size();
        if (count > most) most = count, best = n;
    }
    return best;
}

template <class T> int Still(engine::Scene& scene) {
    int n = 0;
    for (engine::Transform* root : scene.Roots())
        for (T* c : root->gameObject().GetComponentsInChildren<T>(true)) c->SetEnabled(false), ++n;
    return n;
}

void Run(benchmark::State& state, bool moving) {
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    engine::Engine e(std::move(o));
    e.AddModule<engine::TweenModule>();
    e.AddModule<engine::ParticlesModule>();
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine::LogCapture quiet;
    int level = BusiestLevel();
    engine::Store::SetInt("next_levelSc", level);
    content::RegisterGameScene();
    e.LoadSceneNow(0);
    int still = 0;
    if (!moving) still = Still<RotatingObstacle>(*e.scene) + Still<SwingingObstacle>(*e.scene) + Still<Blade>(*e.scene);
    for (int i = 0; i < 60; ++i) engine::Frame::Run(e, 1.0f / 60.0f);
    for (auto _ : state) engine::Frame::Run(e, 1.0f / 60.0f);
    state.counters["level"] = level;
    state.counters["stilled"] = still;
}

void BM_BusiestLevelFrameObstaclesMoving(benchmark::State& state) { Run(state, true); }
void BM_BusiestLevelFrameObstaclesAtRest(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BusiestLevelFrameObstaclesAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelFrameObstaclesMoving)->Unit(benchmark::kMicrosecond);

} // namespace
