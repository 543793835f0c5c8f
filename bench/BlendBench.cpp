// One frame of a mesh blend between two 5,000-vertex parts with 256x256 skins (both stock handlers,
// and the shape handler alone), against copying the old part's 5,000 vertex positions once: the
// cheapest thing a blend that touches every vertex could do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/blend/Blend.h"
#include "engine/core/Core.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace engine;

constexpr int kRings = 100, kAround = 50; // 5,000 vertices
constexpr float kFrame = 1.0f / 60.0f;

// A tube along x from -1 to 1, given vertices and bounds but no triangles. Neighbouring vertices
// of a ring are 7.2 degrees apart and the last stands at 352.8, so none is doubled.
std::shared_ptr<Mesh> Limb(float radius) {
    auto mesh = std::make_shared<Mesh>("limb");
    std::vector<Vector3> v;
    for (int r = 0; r < kRings; ++r)
        for (int a = 0; a < kAround; ++a) {
            float angle = 6.2831853f * static_cast<float>(a) / kAround;
            // Divided by one less than the ring count so that the last ring lands on 1: ring 99
            // gives -1 + 2 * 99 / 99.
            v.emplace_back(-1.0f + 2.0f * static_cast<float>(r) / (kRings - 1), radius * std::cos(angle),
                           radius * std::sin(angle));
        }
    mesh->SetVertices(std::move(v));
    mesh->RecalculateBounds();
    return mesh;
}

// Fills all four channels with the same shade, alpha included: 256 * 256 * 4 = 262,144 bytes.
std::shared_ptr<const Image> Skin(std::uint8_t shade) {
    return std::make_shared<const Image>(256, 256, std::vector<std::uint8_t>(256 * 256 * 4, shade));
}

GameObject* Part(const char* name, float radius, std::uint8_t shade) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(Limb(radius));
    auto m = std::make_shared<Material>(name);
    m->SetTexture("_BaseMap", Skin(shade));
    r->SetSharedMaterial(m);
    return go;
}

// Times single updates of a blend and starts the next one whenever a blend ends, so the
// measurement can run for as many iterations as the library asks.
void RunConverter(benchmark::State& state, bool crossFade) {
    EngineOptions o;
    o.store = std::make_unique<MemoryStoreBackend>();
    Engine e(std::move(o));
    GameObject* from = Part("old", 0.2f, 40);
    GameObject* to = Part("new", 0.4f, 200);
    // Each new blend gets its time and handlers afresh, so that every one measured is set up
    // alike.
    auto begin = [&]() -> MeshBlendConverter& {
        auto& c = MeshBlendConverter::Begin(*from, *to);
        c.SetBlendTime(0.5f); // the frames of a blend as a phone plays it at 60 a second
        c.AddHandler<ShapePressHandler>();
        if (crossFade)
            c.AddHandler<MaterialCrossFadeHandler>(
                to->GetComponent<SkinnedMeshRenderer>()->GetMaterial().GetTexture("_BaseMap"));
        return c;
    };
    MeshBlendConverter* converter = &begin();
    // No engine frame runs here to advance the clock, so the step is set by hand. Half a second at
    // this step is about 30 updates.
    e.time.deltaTime = kFrame;
    for (auto _ : state) {
        converter->Update();
        if (converter->Finished()) {
            // Setting up the next blend is kept out of the timing; the update that finished the
            // last one is counted.
            state.PauseTiming();
            converter = &begin();
            state.ResumeTiming();
        }
        benchmark::ClobberMemory();
    }
}

void BM_BlendConverterFrame5000(benchmark::State& state) { RunConverter(state, true); }
BENCHMARK(BM_BlendConverterFrame5000);

void BM_BlendConverterShapeOnlyFrame5000(benchmark::State& state) { RunConverter(state, false); }
BENCHMARK(BM_BlendConverterShapeOnlyFrame5000);

void BM_CopyVertices5000(benchmark::State& state) {
    auto mesh = Limb(0.2f);
    // Sized before the loop, so that the copy is timed without an allocation.
    std::vector<Vector3> out(mesh->Vertices().size());
    for (auto _ : state) {
        std::copy(mesh->Vertices().begin(), mesh->Vertices().end(), out.begin());
        // Together with the clobber below this makes the copied data count as used; otherwise the
        // compiler could drop the copy.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyVertices5000);

} // namespace
