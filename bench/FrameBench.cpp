// One frame of a scene of 1,000 (and 10,000) objects with one trivial-Update component each, against a
// plain loop of as many virtual calls: the cost the engine's frame adds over the calls themselves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Frame.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : Plain {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Argument: the number of objects.
void BM_EngineFrame(benchmark::State& state) {
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    engine::Engine e(std::move(o));
    const auto objects = state.range(0);
    engine::SceneManager::Register("Bench", [objects] {
        for (int i = 0; i < objects; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    });
    e.LoadSceneNow(0);
    for (auto _ : state) engine::Frame::Run(e, 1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

void BM_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualCalls)->Arg(1000)->Arg(10000);

} // namespace
