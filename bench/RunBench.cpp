// Whole attempts as chimera-sim play runs them (1/60 s frames, PLAY pressed once the menu shows, a
// tap every 0.1 s, to the end of the attempt), start-up left out of the timing:
// - BM_PlayLevel/N: game seconds per wall second of level N, and the physics-only floor of the same
//   attempt, Bullet's own steps of the very bodies the attempt moves (timed from Bullet's tick
//   callbacks); attempt_over_floor is the cost of everything the game adds to them;
// - BM_PhysicsOnlyLongestLevel: the bodies of the longest level at the start stepped by the physics
//   alone, with nothing moving them (the ragdoll comes to rest), the floor of a level left idle;
// - BM_FightFrameAgainstRunFrame: level 1 played to its win with the animators and the null renderer
//   as the window has them: the mean frame of the fight (both ragdolls and animators) against the
//   mean frame of the run;
// - BM_BrowserBenchAttemptFrame: the attempt the browser's bench page (index.html?bench) plays, level
//   20 from the taps of web/bench-level20.taps, with the window's modules: the median and
//   95th-percentile frame, the native baseline of the page's update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "apps/common/TapsFile.h"
#include "content/GameScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/ui/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kTapEvery = 0.1;
constexpr int kLongestLevel = 20;
constexpr double kGiveUpSeconds = 300.0;

// The modules of chimera-sim play, or with `window` those of the window (animators and the null
// renderer first), in their order.
std::unique_ptr<engine::Engine> Attempt(int level, bool window) {
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    o.seed = 1; // chimera-sim play's
    auto e = std::make_unique<engine::Engine>(std::move(o));
    e->AddModule<engine::TweenModule>();
    if (window) e->AddModule<engine::AnimModule>();
    e->AddModule<engine::ParticlesModule>();
    if (window) e->AddModule<engine::RenderModule>();
    engine::PhysicsModule::Of(*e);
    e->AddModule<engine::CameraRigModule>();
    e->screenWidth = 450;
    e->screenHeight = 800;
    engine::Screen::SetSize(e->screenWidth, e->screenHeight);
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    engine::Store::SetInt("next_levelSc", level);
    engine::Store::SetInt("next_level", level);
    content::RegisterGameScene();
    e->LoadSceneNow(0);
    auto menuShows = [] {
        UIManager* ui = UIManager::Instance.Get();
        return ui && ui->menuPanel && ui->menuPanel->ActiveSelf() && engine::Time::FrameCount() > 0 &&
               GameManager::gameStatus == GameManager::GameStatus::Menu;
    };
    for (int i = 0; i < 600 && !menuShows(); ++i) engine::Frame::Run(*e, kFrame);
    UIManager::Instance->StartGameButton();
    return e;
}

bool Over() {
    return GameManager::gameStatus == GameManager::GameStatus::Success ||
           GameManager::gameStatus == GameManager::GameStatus::Fail || GameTrace::Now() > kGiveUpSeconds;
}

// One frame of the attempt, with its tap when one is due.
void PlayFrame(engine::Engine& e, double& nextTap, bool& held) {
    const engine::Vector2 centre(225.0f, 400.0f);
    if (held) e.input.PointerUp(centre);
    held = GameTrace::Now() + kFrame * engine::Time::TimeScale() + 0.0005 >= nextTap;
    if (held) {
        e.input.PointerDown(centre);
        nextTap += kTapEvery;
    }
    engine::Frame::Run(e, kFrame);
}

// Wall time inside Bullet's steps, from its pre- and post-tick callbacks.
struct BulletClock {
    explicit BulletClock(engine::Engine& e) {
        btDiscreteDynamicsWorld& world = engine::PhysicsModule::Of(e).World().Dynamics();
        world.setInternalTickCallback(&Started, this, true);
        world.setInternalTickCallback(&Ended, this, false);
    }
    static void Started(btDynamicsWorld* w, btScalar) {
        static_cast<BulletClock*>(w->getWorldUserInfo())->start = Clock::now();
    }
    static void Ended(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<BulletClock*>(w->getWorldUserInfo());
        self->seconds += std::chrono::duration<double>(Clock::now() - self->start).count();
    }
    Clock::time_point start;
    double seconds = 0.0;
};

void BM_PlayLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    const int level = static_cast<int>(state.range(0));
    double game = 0.0, wall = 0.0, bullet = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Attempt(level, false);
        BulletClock clock(*e);
        state.ResumeTiming();
        const auto start = Clock::now();
        double nextTap = kTapEvery;
        bool held = false;
        while (!Over()) PlayFrame(*e, nextTap, held);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        game += GameTrace::Now();
        bullet += clock.seconds;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["floor_game_s_per_wall_s"] = game / bullet;
    state.counters["attempt_over_floor"] = wall / bullet;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(10)->Arg(kLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsOnlyLongestLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    double game = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Attempt(kLongestLevel, false);
        const double seconds = GameManager::currentLevelInfo.lengthOfThePath / 5.0 + 2.0;
        engine::PhysicsModule& physics = engine::PhysicsModule::Of(*e);
        const float step = engine::Time::FixedDeltaTime();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (double t = 0.0; t < seconds; t += step) physics.PhysicsStep(step);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        game += seconds;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = game / wall;
}
BENCHMARK(BM_PhysicsOnlyLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FightFrameAgainstRunFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    enum class Phase { Run, Arena, Fight, End } phase = Phase::Run;
    double runWall = 0.0, fightWall = 0.0;
    long runFrames = 0, fightFrames = 0;
    for (auto _ : state) {
        phase = Phase::Run;
        GameTrace::Install([&phase](std::string_view line) {
            if (line.find(" arena") != std::string_view::npos) phase = Phase::Arena;
            else if (line.find(" fight") != std::string_view::npos) phase = Phase::Fight;
            else if (line.find(" punch") != std::string_view::npos) phase = Phase::End;
        });
        state.PauseTiming();
        auto e = Attempt(1, true);
        state.ResumeTiming();
        double nextTap = kTapEvery;
        bool held = false;
        while (!Over()) {
            const Phase before = phase;
            const auto start = Clock::now();
            PlayFrame(*e, nextTap, held);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // A frame that changes the phase belongs to neither.
            if (phase != before) continue;
            if (phase == Phase::Run) runWall += seconds, ++runFrames;
            else if (phase == Phase::Fight) fightWall += seconds, ++fightFrames;
        }
        GameTrace::Uninstall();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    if (runFrames == 0 || fightFrames == 0) {
        state.SkipWithError("level 1 did not reach its fight");
        return;
    }
    const double run = runWall / static_cast<double>(runFrames), fight = fightWall / static_cast<double>(fightFrames);
    state.counters["run_frame_us"] = run * 1e6;
    state.counters["fight_frame_us"] = fight * 1e6;
    state.counters["fight_over_run"] = fight / run;
}
BENCHMARK(BM_FightFrameAgainstRunFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrowserBenchAttemptFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    const TapsFile::Attempt script = TapsFile::Read(CHIMERA_SOURCE_DIR "/web/bench-level20.taps");
    const engine::Vector2 centre(225.0f, 400.0f);
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Attempt(kLongestLevel, true);
        state.ResumeTiming();
        std::size_t next = 0;
        bool held = false;
        while (!Over()) {
            // As the page taps: each tap due by the end of the frame, let go in the next.
            if (held) e->input.PointerUp(centre);
            held = false;
            const double frameEnd = GameTrace::Now() + kFrame * engine::Time::TimeScale();
            for (; next < script.taps.size() && script.taps[next] <= frameEnd + 0.0005; ++next) {
                e->input.PointerDown(centre);
                held = true;
            }
            const auto start = Clock::now();
            engine::Frame::Run(*e, kFrame);
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double p) {
        return frames[static_cast<std::size_t>(p * static_cast<double>(frames.size() - 1))];
    };
    state.counters["median_frame_us"] = at(0.5);
    state.counters["p95_frame_us"] = at(0.95);
}
BENCHMARK(BM_BrowserBenchAttemptFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
