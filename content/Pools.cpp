#include "content/Pools.h"

#include "content/EffectLooks.h"
#include "engine/core/Core.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIText.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"
#include "game/ui/RequestText.h"
#include "game/ui/RequestTextManager.h"

using namespace engine;

namespace content {

namespace {

struct EffectPool {
    const char* name;
    const char* look; // an EffectLooks template
    int spawnAtAwake; // as many as can play at once in a busy moment, made during the load
    Pooler* EffectPools::*slot;
};

// A part coming off sprays like the cut that took it, so both pools share the cut's look.
const EffectPool kEffectPools[] = {
    {cutVFXPoolerName, "CutVFX", 2, &EffectPools::cut},
    {partComeOffVFXPoolerName, "CutVFX", 2, &EffectPools::partComeOff},
    {partHealVFXPoolerName, "HealVFX", 1, &EffectPools::partHeal},
    {healPickedUpVFXPoolerName, "PickupVFX", 1, &EffectPools::healPickedUp},
    {hitVFXPoolerName, "HitVFX", 4, &EffectPools::hit},
};

// A big word on its own interface node: bold white type with an outline and a drop shadow whose
// colours PlayText sets from the text's colour.
ObjectTemplate RequestTextTemplate() {
    return ObjectTemplate("requestTextPf", [](Transform* parent) {
        GameObject* go = GameObject::Create("RequestText", parent);
        go->SetLayer(Layers::NameToLayer("UI"));
        auto* node = go->AddComponent<UINode>();
        node->sizeDelta = {1000.0f, 300.0f};
        auto* text = go->AddComponent<UIText>();
        text->wrap = false;
        text->material.outlineWidth = 0.08f;
        text->material.underlayOffset = {0.03f, -0.07f};
        text->material.underlaySoftness = 0.08f;
        go->AddComponent<RequestText>();
        return go;
    });
}

} // namespace

EffectPools BuildEffectPools() {
    EffectPools pools;
    GameObject* root = GameObject::Create("Pools");
    for (const EffectPool& p : kEffectPools) {
        GameObject* go = GameObject::Create(p.name, &root->transform());
        auto* pooler = go->AddComponent<Pooler>();
        pooler->objectToPool = EffectLooks::Template(p.look);
        pooler->spawnAtAwake = p.spawnAtAwake;
        pools.*p.slot = pooler;
    }
    // After the pools: the handler gathers the pools under it when it wakes.
    root->AddComponent<PoolerHandler>();
    return pools;
}

void BuildRequestTexts(Transform* uiRoot) {
    GameObject* go = GameObject::Create("RequestTextManager", uiRoot);
    go->SetLayer(Layers::NameToLayer("UI"));
    go->AddComponent<UINode>()->StretchToParent();
    auto* manager = go->AddComponent<RequestTextManager>();
    // Bright and far apart, so that a syringe's animal reads at a glance.
    manager->mutantAnimalColorInfos = {
        {MutantAnimals::Rhino, Color(0.62f, 0.60f, 0.70f, 1.0f)},
        {MutantAnimals::Eagle, Color(1.0f, 0.78f, 0.18f, 1.0f)},
        {MutantAnimals::Shark, Color(0.20f, 0.62f, 1.0f, 1.0f)},
        {MutantAnimals::Crab, Color(1.0f, 0.36f, 0.22f, 1.0f)},
        {MutantAnimals::Human, Color(1.0f, 0.84f, 0.72f, 1.0f)},
    };
    manager->randomColors = {Color(1.0f, 0.84f, 0.2f, 1.0f), Color(0.2f, 0.82f, 0.45f, 1.0f),
                             Color(0.22f, 0.58f, 1.0f, 1.0f), Color(1.0f, 0.3f, 0.55f, 1.0f)};
    GameObject* poolObject = GameObject::Create(requestTextPoolerName, &go->transform());
    poolObject->SetLayer(Layers::NameToLayer("UI"));
    poolObject->AddComponent<UINode>();
    auto* pool = poolObject->AddComponent<Pooler>();
    pool->objectToPool = RequestTextTemplate();
    pool->spawnAtAwake = 2;
}

} // namespace content
