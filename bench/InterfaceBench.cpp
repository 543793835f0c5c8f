// The menu's interface per frame: text layout alone, the whole draw list (layout of every node,
// image and text), and, as the baseline in the same run, copying the finished quads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UI.h"
#include "game/publisher/Publisher.h"

namespace {

// Each benchmark builds its own copy before its timed loop, so loading and the 60 warm-up frames
// (one second of game time) stay out of the figures.
struct MenuScene {
    MenuScene() {
        engine::EngineOptions o;
        o.store = std::make_unique<engine::MemoryStoreBackend>();
        e = std::make_unique<engine::Engine>(std::move(o));
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        e->AddModule<engine::TweenModule>();
        e->AddModule<engine::ParticlesModule>();
        e->AddModule<engine::RenderModule>();
        // Set before the load, so the scene is built and warmed up at one portrait size.
        engine::Screen::SetSize(1080, 1920);
        e->LoadSceneNow(content::RegisterGameScene());
        for (int i = 0; i < 60; ++i) engine::Frame::Run(*e, 1.0f / 60.0f); // past the fade: the menu shows
    }
    std::unique_ptr<engine::Engine> e;
};

void BM_MenuTextLayout(benchmark::State& state) {
    MenuScene scene;
    std::vector<std::pair<engine::UIText*, engine::Rect>> texts;
    scene.e->scene->ForEachActive([&](engine::GameObject& go) {
        // The node is used without a check, so an object with a text must carry a UINode too.
        // Gathering the rects here leaves Layout alone in the timed loop.
        if (auto* t = go.GetComponent<engine::UIText>())
            texts.emplace_back(t, go.GetComponent<engine::UINode>()->LocalRect());
    });
    size_t glyphs = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the glyphs of one layout and not their sum
        // over the iterations.
        glyphs = 0;
        for (auto& [t, r] : texts) glyphs += t->Layout(engine::Rect{engine::Vector2(0.0f), r.size}).size();
        benchmark::DoNotOptimize(glyphs);
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_MenuTextLayout);

void BM_MenuDrawList(benchmark::State& state) {
    MenuScene scene;
    std::vector<engine::UIQuad> quads;
    for (auto _ : state) {
        // The same vector goes in on each pass, so storage it has already grown can serve again.
        engine::UIDrawList::Build(quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_MenuDrawList);

void BM_MenuQuadsCopied(benchmark::State& state) {
    MenuScene scene;
    std::vector<engine::UIQuad> finished, quads;
    engine::UIDrawList::Build(finished);
    for (auto _ : state) {
        // clear() keeps the capacity, so after the first pass the loop times the copying without
        // any reallocation.
        quads.clear();
        for (const engine::UIQuad& q : finished) quads.push_back(q);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_MenuQuadsCopied);

} // namespace
