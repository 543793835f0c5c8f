// One frame of level 1's game scene (and of level 20, the longest, for scale): the engine's frame alone (no render
// module) as the baseline, then with the null renderer (culling, skinning, sorting: the CPU side), then drawn by the
// OpenGL ES renderer offscreen (llvmpipe here, so the GPU work is CPU too). Two skinned stand-ins of a mutant's size
// (6,000 vertices, 60 bones, 3 blend shapes) ride in front of the camera, as the player's and the enemy's bodies will.
// And the time from nothing to the first offscreen frame.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenModule.h"
#include "game/publisher/Publisher.h"

namespace {

using namespace engine;

constexpr int kBones = 60;

/// A column of rings, each ring bound to one bone of a chain; every vertex has three blend shapes.
std::shared_ptr<Mesh> MutantStandIn() {
    const int rings = 100, around = 60;
    std::vector<Vector3> v;
    std::vector<BoneWeight> w;
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            float t = static_cast<float>(a) / around * 6.2831853f;
            v.emplace_back(0.3f * std::cos(t), 1.8f * static_cast<float>(r) / rings, 0.3f * std::sin(t));
            BoneWeight bw;
            int bone = r * kBones / rings;
            bw.boneIndex = {static_cast<std::uint16_t>(bone),
                            static_cast<std::uint16_t>(std::min(bone + 1, kBones - 1)), 0, 0};
            bw.weight = {0.7f, 0.3f, 0.0f, 0.0f};
            w.push_back(bw);
        }
    std::vector<std::uint32_t> idx;
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < around; ++a) {
            auto i = static_cast<std::uint32_t>(r * around + a),
                 j = static_cast<std::uint32_t>(r * around + (a + 1) % around);
            idx.insert(idx.end(), {i, i + around, j + around, i, j + around, j});
        }
    auto mesh = std::make_shared<Mesh>("Mutant");
    mesh->SetVertices(v);
    mesh->SetTriangles(idx);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->SetBoneWeights(w);
    std::vector<Matrix4> bind;
    for (int b = 0; b < kBones; ++b)
        bind.push_back(glm::translate(Matrix4(1.0f), Vector3(0, -1.8f * static_cast<float>(b) / kBones, 0)));
    mesh->SetBindposes(bind);
    for (const char* name : {"Arms", "Head", "Legs"})
        mesh->AddBlendShape({name, std::vector<Vector3>(v.size(), Vector3(0.01f, 0, 0)), {}});
    return mesh;
}

void BuildLevelOne() {
    content::BuildGameScene();
    auto mesh = MutantStandIn();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* body = GameObject::Create("Mutant");
        body->transform().SetPosition({x, 0.0f, 2.0f});
        std::vector<Transform*> bones;
        Transform* parent = &body->transform();
        for (int b = 0; b < kBones; ++b) {
            GameObject* bone = GameObject::Create("mixamorig:Bone", parent);
            bone->transform().SetLocalPosition({0, b == 0 ? 0.0f : 1.8f / kBones, 0});
            bone->transform().SetLocalRotation(EulerToQuaternion({0, 0, 0.5f}));
            bones.push_back(&bone->transform());
            parent = &bone->transform();
        }
        auto* skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetBones(bones);
        skin->SetRootBone(bones.front());
        skin->SetLocalBounds(Bounds(Vector3(0, 0.9f, 0), Vector3(1, 2, 1)));
        skin->SetBlendShapeWeight(0, 50.0f);
        skin->SetSharedMaterial(std::make_shared<Material>("Body"));
    }
}

std::unique_ptr<Engine> LevelEngine(bool withRender, int level = 1) {
    EngineOptions o;
    o.store = std::make_unique<MemoryStoreBackend>();
    auto e = std::make_unique<Engine>(std::move(o));
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
    e->AddModule<TweenModule>();
    if (withRender) e->AddModule<RenderModule>();
    Store::SetInt("next_levelSc", level);
    SceneManager::Register("Game", BuildLevelOne);
    e->screenWidth = 450;
    e->screenHeight = 800;
    e->LoadSceneNow(0);
    return e;
}

void BM_LevelFrameNoRendering(benchmark::State& state) {
    auto e = LevelEngine(false, static_cast<int>(state.range(0)));
    for (auto _ : state) Frame::Run(*e, 1.0f / 60.0f);
}
BENCHMARK(BM_LevelFrameNoRendering)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameNullRenderer(benchmark::State& state) {
    auto e = LevelEngine(true, static_cast<int>(state.range(0)));
    for (auto _ : state) Frame::Run(*e, 1.0f / 60.0f);
    const RenderFrame& f = e->GetModule<RenderModule>()->LastFrame();
    state.counters["draws"] = static_cast<double>(f.opaque.size() + f.transparent.size());
    state.counters["casters"] = static_cast<double>(f.shadowCasters.size());
    state.counters["culled"] = e->GetModule<RenderModule>()->LastCulled();
}
BENCHMARK(BM_LevelFrameNullRenderer)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameOffscreenGl(benchmark::State& state) {
    auto e = LevelEngine(true, static_cast<int>(state.range(0)));
    PlatformOptions o;
    o.multisamples = static_cast<int>(state.range(1));
    std::unique_ptr<SdlPlatform> platform;
    try {
        platform = std::make_unique<SdlPlatform>(SdlPlatform::Mode::Offscreen, o);
    } catch (const PlatformError& error) {
        state.SkipWithError(error.what());
        return;
    }
    bool first = true;
    platform->Run(*e, [&](float dt) {
        if (first) {
            Frame::Run(*e, dt); // uploads every mesh once, outside the timing
            first = false;
        }
        for (auto _ : state) {
            Frame::Run(*e, dt);
            // Waits for the GPU (llvmpipe) so the frame's whole cost is counted.
            benchmark::DoNotOptimize(platform->CaptureFrame());
        }
        return false;
    });
}
// Level, samples a pixel (4: as shipped, 0: no multisampling). The CPU column counts every thread of the
// process: the software rasteriser draws on its own.
BENCHMARK(BM_LevelFrameOffscreenGl)
    ->ArgsProduct({{1, 20}, {4, 0}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_OffscreenTimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto e = LevelEngine(true);
        PlatformOptions o;
        try {
            SdlPlatform platform(SdlPlatform::Mode::Offscreen, o);
            platform.Run(*e, [&](float dt) {
                Frame::Run(*e, dt);
                benchmark::DoNotOptimize(platform.CaptureFrame());
                return false;
            });
        } catch (const PlatformError& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}
BENCHMARK(BM_OffscreenTimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
