// One whole load of the game scene on the longest shipped level (build, Awake with the road and the
// placement, then Start in the first frame), against a scene load that builds as many bare objects
// in the same run: cold (a fresh engine in a process that has decoded nothing; with the build's decoded
// cache of the pictures and models, and without it, decoding every PNG and glTF file), in a fresh
// engine of a process that has loaded the level before, and reloaded in the same engine; and the process's peak
// and in-use memory after 10 and after 100 reloads.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/DecodedCache.h"
#include "engine/core/Frame.h"
#include "engine/core/ImageCache.h"
#include "engine/render/Model.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/utils/FileUtils.h"

namespace {

std::unique_ptr<engine::Engine> NewEngine() {
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    auto e = std::make_unique<engine::Engine>(std::move(o));
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    return e;
}

// The level asset with the longest road.
int LongestLevel() {
    auto e = NewEngine();
    int best = 1;
    float length = 0.0f;
    for (int n = 1; n <= 20; ++n) {
        float l = VornTemplate::Utils::FileUtils::GetLevelInfo(n).lengthOfThePath;
        if (l > length) length = l, best = n;
    }
    return best;
}

// Forgets every decoded picture and imported model, as in a process that has just started.
void ForgetDecodedFiles() {
    engine::ImageCache::Clear();
    engine::Model::ForgetLoaded();
}

void Load(engine::Engine& e) {
    e.LoadSceneNow(0);
    engine::Frame::Run(e, 1.0f / 60.0f);
}

std::size_t g_objects = 0;

void BM_GameSceneLoadLongestLevel(benchmark::State& state) {
    auto e = NewEngine();
    engine::LogCapture quiet;
    engine::Store::SetInt("next_levelSc", LongestLevel());
    content::RegisterGameScene();
    for (auto _ : state) Load(*e);
    g_objects = e->scene->ObjectCount();
    state.counters["objects"] = static_cast<double>(g_objects);
    state.counters["level"] = engine::Store::GetInt("next_levelSc", 0);
}
BENCHMARK(BM_GameSceneLoadLongestLevel)->Unit(benchmark::kMicrosecond);

// A new engine each time; `cold`: nothing decoded before, else the process has loaded the level before.
void FreshEngineLoad(benchmark::State& state, bool cold) {
    int level = LongestLevel();
    {
        auto e = NewEngine();
        engine::LogCapture quiet;
        engine::Store::SetInt("next_levelSc", level);
        content::RegisterGameScene();
        Load(*e);
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) ForgetDecodedFiles();
        auto e = NewEngine();
        engine::LogCapture quiet;
        engine::Store::SetInt("next_levelSc", level);
        content::RegisterGameScene();
        state.ResumeTiming();
        Load(*e);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
void BM_GameSceneLoadCold(benchmark::State& state) { FreshEngineLoad(state, true); }
BENCHMARK(BM_GameSceneLoadCold)->Unit(benchmark::kMicrosecond);
void BM_GameSceneLoadColdWithoutDecodedCache(benchmark::State& state) {
    const auto assets = engine::DecodedCache::AssetsRoot(), cache = engine::DecodedCache::Root();
    engine::DecodedCache::SetFolders(assets, "");
    FreshEngineLoad(state, true);
    engine::DecodedCache::SetFolders(assets, cache);
}
BENCHMARK(BM_GameSceneLoadColdWithoutDecodedCache)->Unit(benchmark::kMicrosecond);
void BM_GameSceneLoadFreshEngine(benchmark::State& state) { FreshEngineLoad(state, false); }
BENCHMARK(BM_GameSceneLoadFreshEngine)->Unit(benchmark::kMicrosecond);

void BM_BareObjectsSceneLoad(benchmark::State& state) {
    auto e = NewEngine();
    std::size_t count = g_objects ? g_objects : 200;
    engine::SceneManager::Register("Bare", [count] {
        for (std::size_t i = 0; i < count; ++i) engine::GameObject::Create("o");
    });
    for (auto _ : state) Load(*e);
    state.counters["objects"] = static_cast<double>(e->scene->ObjectCount());
}
BENCHMARK(BM_BareObjectsSceneLoad)->Unit(benchmark::kMicrosecond);

double PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss);
}
double HeapInUseKb() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

void BM_ReloadMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto e = NewEngine();
        engine::LogCapture quiet;
        engine::Store::SetInt("next_levelSc", LongestLevel());
        content::RegisterGameScene();
        for (int i = 0; i < 10; ++i) Load(*e);
        state.counters["peak_rss_kb_after_10"] = PeakRssKb();
        state.counters["heap_kb_after_10"] = HeapInUseKb();
        for (int i = 10; i < 100; ++i) Load(*e);
        state.counters["peak_rss_kb_after_100"] = PeakRssKb();
        state.counters["heap_kb_after_100"] = HeapInUseKb();
    }
}
BENCHMARK(BM_ReloadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
