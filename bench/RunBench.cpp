// A whole attempt at the longest level, as chimera-sim play runs it (1/60 s frames, PLAY pressed, a
// tap every 0.9 s), against the same scene where only the physics steps the same bodies for the same
// game time: game seconds per wall second of each, and the attempt's cost over the physics floor.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/particles/Particles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Frame.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/FileUtils.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLongestLevel = 20;

std::unique_ptr<engine::Engine> Attempt() {
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    auto e = std::make_unique<engine::Engine>(std::move(o));
    e->AddModule<engine::TweenModule>();
    e->AddModule<engine::ParticlesModule>();
    engine::PhysicsModule::Of(*e);
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine::Store::SetInt("next_levelSc", kLongestLevel);
    content::RegisterGameScene();
    e->LoadSceneNow(0);
    engine::Frame::Run(*e, kFrame);
    GameManager::instance->StartGame();
    return e;
}

// Game seconds the rig needs for the whole road, with a little of the end.
double RoadSeconds() { return GameManager::currentLevelInfo.lengthOfThePath / 5.0 + 2.0; }

double g_attemptRate = 0.0, g_physicsRate = 0.0;

void BM_PlayLongestLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    double game = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Attempt();
        const double seconds = RoadSeconds();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        double nextTap = 0.5;
        bool held = false;
        while (GameTrace::Now() < seconds) {
            if (held) e->input.PointerUp({225.0f, 400.0f});
            held = GameTrace::Now() + kFrame >= nextTap;
            if (held) {
                e->input.PointerDown({225.0f, 400.0f});
                nextTap += 0.9;
            }
            engine::Frame::Run(*e, kFrame);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += GameTrace::Now();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    g_attemptRate = game / wall;
    state.counters["game_s_per_wall_s"] = g_attemptRate;
}
BENCHMARK(BM_PlayLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsOnlyLongestLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    double game = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Attempt();
        const double seconds = RoadSeconds();
        engine::PhysicsModule& physics = engine::PhysicsModule::Of(*e);
        const float step = engine::Time::FixedDeltaTime();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (double t = 0.0; t < seconds; t += step) physics.PhysicsStep(step);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += seconds;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    g_physicsRate = game / wall;
    state.counters["game_s_per_wall_s"] = g_physicsRate;
    if (g_attemptRate > 0.0) state.counters["attempt_cost_over_floor"] = g_physicsRate / g_attemptRate;
}
BENCHMARK(BM_PhysicsOnlyLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
