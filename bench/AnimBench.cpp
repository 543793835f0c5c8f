// Two humanoids of 60 bones on two layers (a base and a masked upper layer), one of them
// cross-fading on its base, advanced one frame through their animators; against a plain loop that
// samples the same playing clips into the same bones: the cost of the states, the fade, the mask
// and the layers over the sampling itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/render/Model.h"

namespace {

using namespace engine;

constexpr int kBones = 60;
constexpr int kKeys = 31;
constexpr float kFrame = 1.0f / 60.0f;

std::string BoneName(int i) { return "mixamorig:Bone" + std::to_string(i); }

// A clip of one second that moves and turns every bone, each key a little different.
Model::Animation Clip(const std::string& name, float phase) {
    Model::Animation a;
    a.name = name;
    a.length = 1.0f;
    for (int b = 0; b < kBones; ++b) {
        Model::Channel rotation, position;
        rotation.path = Model::Channel::Path::Rotation;
        position.path = Model::Channel::Path::Translation;
        rotation.node = position.node = b;
        for (int k = 0; k < kKeys; ++k) {
            float t = static_cast<float>(k) / (kKeys - 1);
            float angle = std::sin(6.2831853f * t + phase + 0.1f * static_cast<float>(b)) * 0.5f;
            Quaternion q = glm::angleAxis(angle, glm::normalize(Vector3(1.0f, 0.3f * static_cast<float>(b % 3), 0.2f)));
            rotation.times.push_back(t);
            position.times.push_back(t);
            rotation.values.insert(rotation.values.end(), {q.x, q.y, q.z, q.w});
            position.values.insert(position.values.end(), {0.0f, 0.1f + 0.01f * angle, 0.0f});
        }
        a.channels.push_back(std::move(rotation));
        a.channels.push_back(std::move(position));
    }
    return a;
}

std::shared_ptr<const AnimatorController> Controller() {
    auto model = std::make_shared<Model>();
    model->file = "Humanoid.glb";
    for (int b = 0; b < kBones; ++b) model->nodes.push_back({BoneName(b), b == 0 ? -1 : (b - 1) / 2 * 2});
    model->animations = {Clip("Idle", 0.0f), Clip("Walk", 1.0f), Clip("Wave", 2.0f)};
    return AnimatorController::Parse(nlohmann::json::parse(R"({
      "layers": [
        {"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "loop": true},
                                    {"name": "Walk", "clip": "Walk", "loop": true}]},
        {"name": "Upper", "weight": 0.7, "mask": ["mixamorig:Bone30"],
         "states": [{"name": "Wave", "clip": "Wave", "loop": true}]}]
    })"),
                                     "Humanoid Controller.json", model);
}

// Bones in a binary-ish tree so that the mask covers a real subtree.
GameObject* Humanoid(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    std::vector<GameObject*> bones;
    for (int b = 0; b < kBones; ++b) {
        Transform* parent = b == 0 ? &root->transform() : &bones[static_cast<size_t>((b - 1) / 2 * 2)]->transform();
        bones.push_back(GameObject::Create(BoneName(b), parent));
    }
    return root;
}

struct Bench {
    Bench() {
        EngineOptions o;
        o.store = std::make_unique<MemoryStoreBackend>();
        engine = std::make_unique<Engine>(std::move(o));
        module = &engine->AddModule<AnimModule>();
        auto controller = Controller();
        SceneManager::Register("Anim bench", [&] {
            fading = Humanoid("Fading")->AddComponent<Animator>(controller);
            steady = Humanoid("Steady")->AddComponent<Animator>(controller);
        });
        engine->LoadSceneNow(0);
        // A fade far longer than the run, so every frame blends both base states.
        fading->CrossFade("Walk", 1.0e6f, 0);
        steady->Play("Walk", 0);
        fading->Play("Wave", 1);
        steady->Play("Wave", 1);
        module->Animate(kFrame, kFrame);
    }
    std::unique_ptr<Engine> engine;
    AnimModule* module = nullptr;
    Animator* fading = nullptr;
    Animator* steady = nullptr;
};

void BM_TwoAnimatedHumanoids(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.module->Animate(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    if (b.fading->BoneCount() != kBones || !b.fading->IsInTransition(0)) state.SkipWithError("the rig is not as built");
}
BENCHMARK(BM_TwoAnimatedHumanoids);

// The same five playing clips (Idle, Walk and Wave on one humanoid, Walk and Wave on the other)
// sampled straight into the same bones (Wave into those of the mask), the last write winning.
void BM_PlainSamplingIntoTheBones(benchmark::State& state) {
    Bench b;
    const AnimatorController& c = *b.fading->Controller();
    struct Job {
        const AnimationClip* clip;
        std::vector<size_t> curves;
        std::vector<Transform*> bones;
    };
    std::vector<Job> jobs;
    for (Animator* a : {b.fading, b.steady})
        for (int clip : a == b.fading ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2}) {
            Job job{c.clips[static_cast<size_t>(clip)].get(), {}, {}};
            // The upper layer's clip only where its mask lets it show.
            Transform* mask = clip == 2 ? a->transform().FindDeep("mixamorig:Bone30") : nullptr;
            for (size_t i = 0; i < job.clip->curves.size(); ++i) {
                Transform* bone = a->transform().FindDeep(job.clip->curves[i].target);
                if (mask && !bone->IsChildOf(mask)) continue;
                job.curves.push_back(i);
                job.bones.push_back(bone);
            }
            jobs.push_back(std::move(job));
        }
    double time = 0.0;
    for (auto _ : state) {
        time += kFrame;
        for (const Job& job : jobs) {
            const auto t = static_cast<float>(job.clip->TimeAt(time, true));
            for (size_t i = 0; i < job.curves.size(); ++i) {
                const auto& curve = job.clip->curves[job.curves[i]];
                float v[4];
                curve.Evaluate(t, v);
                if (curve.property == AnimationClip::Property::Rotation)
                    job.bones[i]->SetLocalRotation(Quaternion(v[3], v[0], v[1], v[2]));
                else job.bones[i]->SetLocalPosition(Vector3(v[0], v[1], v[2]));
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainSamplingIntoTheBones);

} // namespace
