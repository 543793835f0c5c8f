#include "content/Environment.h"

#include <memory>

#include "content/PropLooks.h"
#include "content/SkyMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/LevelEnvSpawner.h"

using namespace engine;

namespace content {

namespace {

// How far ahead of the camera's carrier the backdrop models stand, and how big: a skyline behind the
// road's far end that leaves the title the sky, hazy in the fog but never hidden by it.
constexpr float kBackdropAhead = 60.0f;
constexpr float kBackdropScale = 0.6f;

GameObject* Backdrop(Transform* parent, BackgroundEnv kind) {
    GameObject* root = GameObject::Create(std::string(EnumName(kind)), parent);
    GameObject* model = PropLooks::Backdrop(&root->transform(), kind);
    model->transform().SetLocalPosition({0.0f, 0.0f, kBackdropAhead});
    model->transform().SetLocalScale(Vector3(kBackdropScale));
    // White, so that the level's environment colour is the ground's colour. It lies just below the
    // road and just above the scene's own ground, which it covers.
    GameObject* ground = GameObject::Create("Backdrop Ground", &root->transform());
    ground->transform().SetLocalPosition({0.0f, -0.27f, 100.0f});
    ground->AddComponent<MeshRenderer>(MeshPrimitives::Plane({400.0f, 600.0f}),
                                       std::make_shared<Material>("Backdrop Ground"));
    return root;
}

} // namespace

void BuildEnvironment(Transform* carrier) {
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(20.0f);
    RenderSettings::SetFogEndDistance(160.0f);

    GameObject* backdrops = GameObject::Create("Backdrops", carrier);
    auto* spawner = GameObject::Create("LevelEnvSpawner")->AddComponent<LevelEnvSpawner>();
    for (BackgroundEnv kind : {BackgroundEnv::Pyramids, BackgroundEnv::City})
        spawner->environmentInfos.push_back({kind, Backdrop(&backdrops->transform(), kind)});
    for (const std::string& name : SkyMaterials::Names()) spawner->skyboxMaterials.push_back(SkyMaterials::Load(name));
}

} // namespace content
