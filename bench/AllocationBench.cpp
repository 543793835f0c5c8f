// Heap allocations per frame in a level's steady state, with the null renderer: the menu of level 1 and
// level 20, and level 20 in play. The goal is none; the counter says how far off a frame is.
#include <benchmark/benchmark.h>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> LevelEngine(int level, bool play) {
    EngineOptions o;
    o.store = std::make_unique<MemoryStoreBackend>();
    auto e = std::make_unique<Engine>(std::move(o));
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    e->AddModule<TweenModule>();
    e->AddModule<RenderModule>();
    Store::SetInt("next_levelSc", level);
    SceneManager::Register("Game", content::BuildGameScene);
    e->screenWidth = 450;
    e->screenHeight = 800;
    e->LoadSceneNow(0);
    for (int i = 0; i < 120; ++i) Frame::Run(*e, 1.0f / 60.0f); // past the fade-in
    if (play && GameManager::instance) GameManager::instance->StartGame();
    for (int i = 0; i < 60; ++i) Frame::Run(*e, 1.0f / 60.0f); // into the steady state
    return e;
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    auto e = LevelEngine(static_cast<int>(state.range(0)), state.range(1) != 0);
    long frames = 0;
    testing_support::StartCountingAllocations();
    testing_support::StopCountingAllocations();
    testing_support::AllocationCount counted;
    for (auto _ : state) {
        testing_support::ResumeCountingAllocations();
        Frame::Run(*e, 1.0f / 60.0f);
        counted = testing_support::StopCountingAllocations();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(counted.allocations) / static_cast<double>(frames);
}
// Arguments: level, then 0 for the menu and 1 for play.
BENCHMARK(BM_AllocationsPerFrame)->Args({1, 0})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

} // namespace
