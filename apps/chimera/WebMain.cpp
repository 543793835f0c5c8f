// chimera in the browser: the game on the page's canvas, the store in local storage, analytics in
// the console. The page downloads the packed assets (mounted at /assets) before this runs, and
// drives the game's test hooks below (exported to the page by name):
//   chimera_frames()          frames run so far (0 until the first frame)
//   chimera_status()          the game's status: 0 menu, 1 play, 2 fail, 3 success; -1 not started
//   chimera_menu_shows()      1 once the menu has faded in and PLAY takes a press
//   chimera_end_attempt(s)    ends the attempt in play at the next frame, succeeding when s is 1,
//                             as the desktop's debug keys do
//   chimera_failure()         why the game could not start (empty when it did)
//   chimera_scene_scale()     the share of the drawing buffer the scene is drawn at
//   chimera_samples()         the scene's samples a pixel (0: not multisampled)
//   chimera_set_frame_delay(ms) makes every frame take ms longer, as a slow phone's would
//   chimera_set_frame_budget(ms) the frame time past which the render scale steps down (a test on a
//                             slow machine sets one from the pace it measures)
// With the arguments "--bench" (the page's ?bench), the page plays a fixed attempt of level 20 in
// exact 1/60 s steps, one after the other as fast as they run, and reports the frame function's time
// (see BenchReport).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "apps/chimera/ConsoleAnalyticsClient.h"
#include "apps/common/TapsFile.h"
#include "content/GameScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebPlatform.h"
#include "engine/platform/WebStoreBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/flow/GameManager.h"
#include "game/publisher/AnalyticsClient.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"

namespace {

// The fixed attempt the bench plays: level 20 with the seed and taps chimera-sim plays natively
// (chimera-sim play --level 20 --seed 1 --taps web/bench-level20.taps).
constexpr int kBenchLevel = 20;
constexpr unsigned kBenchSeed = 1;
constexpr const char* kBenchTaps = "/assets/bench/level20.taps";
constexpr double kBenchMaxSeconds = 120.0;

// The bench's frames: the frame function's time and its draw submission's, in ms, from PLAY on.
struct Bench {
    TapsFile::Attempt script;
    std::size_t nextTap = 0;
    bool playPressed = false;
    bool tapHeld = false;
    bool reported = false;
    std::vector<double> frameMs, submitMs;
};

// What the page keeps running after main returns: the browser owns the loop.
struct WebApp {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::AudioDevice> audio;
    engine::WebPlatform* web = nullptr;
    std::unique_ptr<Bench> bench;
    long frames = 0;
    int pendingEnd = -1; // -1 none, 0 fail, 1 success
    double frameDelayMs = 0.0;
};

WebApp g_app;
std::string g_failure;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// One line: "bench: level 20 <result> frames N frame median A p95 B update median C p95 D submit median
// E p95 F (ms)", the update being the frame apart from its draw submission.
std::string BenchReport(const Bench& b) {
    std::vector<double> update(b.frameMs.size());
    for (std::size_t i = 0; i < update.size(); ++i) update[i] = std::max(0.0, b.frameMs[i] - b.submitMs[i]);
    const char* result = GameManager::gameStatus == GameManager::GameStatus::Success ? "success"
                         : GameManager::gameStatus == GameManager::GameStatus::Fail  ? "fail"
                                                                                     : "timeout";
    char line[320];
    std::snprintf(line, sizeof line,
                  "bench: level %d %s frames %zu frame median %.3f p95 %.3f update median %.3f p95 %.3f submit "
                  "median %.3f p95 %.3f (ms)",
                  kBenchLevel, result, b.frameMs.size(), Percentile(b.frameMs, 0.5), Percentile(b.frameMs, 0.95),
                  Percentile(update, 0.5), Percentile(update, 0.95), Percentile(b.submitMs, 0.5),
                  Percentile(b.submitMs, 0.95));
    return line;
}

// clang-format off
EM_JS(void, chimera_bench_done, (const char* report), {
    if (Module.onBench) Module.onBench(UTF8ToString(report));
});
// clang-format on

// The bench's frame: taps at the file's game times at the screen's centre, as chimera-sim play taps,
// and PLAY pressed once the menu shows.
void BenchFrame(engine::Engine& engine, Bench& b) {
    const float dt = 1.0f / 60.0f;
    const engine::Vector2 centre(engine.screenWidth * 0.5f, engine.screenHeight * 0.5f);
    const bool playing = GameManager::gameStatus == GameManager::GameStatus::Play;
    if (playing) {
        if (b.tapHeld) engine.input.PointerUp(centre);
        b.tapHeld = false;
        double frameTime = GameTrace::Now() + static_cast<double>(dt) * engine::Time::TimeScale();
        for (; b.nextTap < b.script.taps.size() && b.script.taps[b.nextTap] <= frameTime + 0.0005; ++b.nextTap) {
            engine.input.PointerDown(centre);
            b.tapHeld = true;
        }
    }
    double start = emscripten_get_now();
    engine::Frame::Run(engine, dt);
    double ms = emscripten_get_now() - start;
    if (playing) {
        b.frameMs.push_back(ms);
        b.submitMs.push_back(g_app.web ? g_app.web->LastSubmitMs() : 0.0);
    }
    if (!b.playPressed && UIManager::MenuShows()) {
        UIManager::Instance->StartGameButton();
        b.playPressed = true;
    }
    const bool ended = GameManager::gameStatus == GameManager::GameStatus::Fail ||
                       GameManager::gameStatus == GameManager::GameStatus::Success;
    if (!b.reported && b.playPressed && (ended || GameTrace::Now() > kBenchMaxSeconds)) {
        b.reported = true;
        std::string report = BenchReport(b);
        std::printf("%s\n", report.c_str());
        chimera_bench_done(report.c_str());
    }
}

} // namespace

extern "C" {
long chimera_frames() { return g_app.frames; }
int chimera_status() { return g_app.frames > 0 ? static_cast<int>(GameManager::gameStatus) : -1; }
int chimera_menu_shows() { return g_app.frames > 0 && UIManager::MenuShows() ? 1 : 0; }
void chimera_end_attempt(int success) { g_app.pendingEnd = success ? 1 : 0; }
const char* chimera_failure() { return g_failure.c_str(); }
float chimera_scene_scale() { return g_app.web ? g_app.web->SceneScale() : 1.0f; }
int chimera_samples() { return g_app.web ? g_app.web->Samples() : 0; }
void chimera_set_frame_delay(double ms) { g_app.frameDelayMs = std::max(0.0, ms); }
void chimera_set_frame_budget(double ms) {
    if (g_app.web) g_app.web->SetFrameBudget(ms / 1000.0);
}
}

int main(int argc, char** argv) {
    const bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
    engine::EngineOptions engineOptions;
    engineOptions.resourcesRoot = "/assets/Resources";
    if (bench) {
        // A bench is a look, not progress: the store and the reports stay untouched.
        engineOptions.store = std::make_unique<engine::MemoryStoreBackend>();
        engineOptions.seed = kBenchSeed;
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        g_app.bench = std::make_unique<Bench>();
        try {
            g_app.bench->script = TapsFile::Read(kBenchTaps);
        } catch (const engine::DataError& e) {
            g_failure = e.what();
            std::fprintf(stderr, "chimera: %s\n", e.what());
            return 1;
        }
    } else {
        engineOptions.store = std::make_unique<engine::WebStoreBackend>();
        Publisher::SetClient(std::make_unique<ConsoleAnalyticsClient>());
    }
    g_app.engine = std::make_unique<engine::Engine>(std::move(engineOptions));
    engine::Engine& engine = *g_app.engine;
    engine.AddModule<engine::TweenModule>();
    // Added now, as the desktop game does, so that no first use adds it while the frame walks the modules.
    engine.AddModule<engine::AnimModule>();
    engine.AddModule<engine::ParticlesModule>();
    engine.AddModule<engine::RenderModule>();
    // Physics before the rig, so that the rig's physics-step work sees the bodies already moved.
    engine::PhysicsModule::Of(engine);
    engine.AddModule<engine::CameraRigModule>();
    engine::AudioModule& audio = engine.AddModule<engine::AudioModule>();
    if (bench) {
        engine::Store::SetInt("next_levelSc", kBenchLevel);
        engine::Store::SetInt("next_level", kBenchLevel);
    }
    content::RegisterGameScene();

    engine::PlatformOptions options;
    options.kind = engine::PlatformOptions::Kind::Window;
    std::string note;
    try {
        g_app.platform = engine::CreatePlatform(options, note);
    } catch (const std::exception& e) {
        g_failure = e.what();
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return 1;
    }
    g_app.web = dynamic_cast<engine::WebPlatform*>(g_app.platform.get());
    // The bench times the game alone; a player hears it, once the sounds are made after the first frame.
    if (!bench) {
        g_app.audio = engine::OpenAudioDevice(audio, note);
        if (g_app.audio)
            audio.Load(engine.resourcesRoot, GameSound::Names(), GameSound::Songs(),
                       engine::AudioModule::LoadMode::AfterFirstFrame);
        else std::fprintf(stderr, "chimera: %s\n", note.c_str());
    }
    engine.LoadSceneNow(0);
    g_app.platform->Run(engine, [](float dt) {
        if (g_app.frameDelayMs > 0.0)
            for (double until = emscripten_get_now() + g_app.frameDelayMs; emscripten_get_now() < until;) {}
        if (g_app.bench) BenchFrame(*g_app.engine, *g_app.bench);
        else engine::Frame::Run(*g_app.engine, dt);
        ++g_app.frames;
        if (g_app.pendingEnd >= 0) {
            DebugEndKeys::End(g_app.pendingEnd == 1);
            g_app.pendingEnd = -1;
        }
        return true;
    });
    // The bench is CPU time, not pace: its frames follow one another as fast as the browser runs them.
    if (g_app.bench) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
    std::printf("chimera: scene \"%s\" in the browser (%dx%d)\n", engine::SceneManager::ActiveSceneName().c_str(),
                engine.screenWidth, engine.screenHeight);
    return 0;
}
