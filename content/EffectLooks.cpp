#include "content/EffectLooks.h"

#include <iterator>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"

namespace content {

using namespace engine;

namespace {

// A one-shot burst: `count` particles at once, living `life` seconds.
ParticleSystem* Burst(GameObject* go, const char* picture, int count, MinMaxValue life, MinMaxValue speed,
                      MinMaxValue size) {
    auto* p = go->AddComponent<ParticleSystem>();
    p->looping = false;
    p->playOnAwake = false;
    p->duration = 0.1f;
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, count}};
    p->startLifetime = life;
    p->startSpeed = speed;
    p->startSize = size;
    p->startRotation = MinMaxValue(0.0f, 360.0f);
    p->simulationSpace = SimulationSpace::World;
    p->stopAction = ParticleStopAction::Disable;
    p->endAlphaMultiplier = 0.0f;
    // A missing picture leaves plain round particles: the effect still shows where it plays.
    try {
        p->sprite = Resources::LoadSprite(std::string("Particles/") + picture);
    } catch (const std::exception& e) {
        Log::Write(e.what());
    }
    return p;
}

// One recipe a look, by its template name.
struct Recipe {
    const char* name;
    void (*build)(GameObject* go);
};

const Recipe kRecipes[] = {
    {"LandingSmokeVFX",
     [](GameObject* go) {
         // Dust pushed out low and sideways by a landing.
         auto* p = Burst(go, "Smoke", 10, {0.45f, 0.7f}, {0.6f, 1.4f}, {0.18f, 0.3f});
         p->shape = EmitterShape::Cone;
         p->shapeAngle = 80.0f;
         p->shapeRadius = 0.2f;
         p->drag = 3.0f;
         p->startColor = Color(0.96f, 0.93f, 0.86f, 0.85f);
         p->endSizeMultiplier = 2.2f;
     }},
    {"SplashVFX",
     [](GameObject* go) {
         // Serum drops spraying from the needle, falling; the syringe's colour tints them.
         auto* p = Burst(go, "Drop", 14, {0.35f, 0.6f}, {1.2f, 2.2f}, {0.05f, 0.09f});
         p->shapeAngle = 35.0f;
         p->shapeRadius = 0.03f;
         p->gravityModifier = 0.6f;
         p->endSizeMultiplier = 0.6f;
     }},
    {"CutVFX",
     [](GameObject* go) {
         // A spray of red and hazard-yellow sparks where a blade bites.
         auto* p = Burst(go, "Spark", 18, {0.25f, 0.45f}, {2.0f, 3.5f}, {0.08f, 0.16f});
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.05f;
         p->drag = 2.0f;
         p->gravityModifier = 0.3f;
         p->startColorPalette = {Color(1.0f, 0.25f, 0.2f, 1.0f), Color(1.0f, 0.85f, 0.2f, 1.0f), Color(1.0f)};
         p->endSizeMultiplier = 0.4f;
     }},
    {"HealVFX",
     [](GameObject* go) {
         // Green pluses rising gently from the healed piece.
         auto* p = Burst(go, "Plus", 9, {0.6f, 0.9f}, {0.5f, 0.9f}, {0.09f, 0.14f});
         p->startRotation = MinMaxValue(0.0f);
         p->shape = EmitterShape::Cone;
         p->shapeAngle = 20.0f;
         p->shapeRadius = 0.15f;
         p->gravityModifier = -0.1f;
         p->startColorPalette = {Color(0.25f, 0.9f, 0.45f, 1.0f), Color(0.65f, 1.0f, 0.75f, 1.0f)};
     }},
    {"PickupVFX",
     [](GameObject* go) {
         // A ring popping outward with a few sparkles, where a pickup was touched.
         auto* p = Burst(go, "Ring", 1, {0.35f}, {0.0f}, {0.3f});
         p->shape = EmitterShape::Point;
         p->startColor = Color(0.55f, 1.0f, 0.65f, 1.0f);
         p->endSizeMultiplier = 3.0f;
         GameObject* sparkles = GameObject::Create("Sparkles", &go->transform());
         auto* s = Burst(sparkles, "Spark", 10, {0.3f, 0.5f}, {1.0f, 1.8f}, {0.06f, 0.1f});
         s->shape = EmitterShape::Sphere;
         s->shapeRadius = 0.1f;
         s->drag = 2.5f;
         s->startColor = Color(1.0f, 1.0f, 0.8f, 1.0f);
     }},
    {"HitVFX",
     [](GameObject* go) {
         // A white-yellow flash and a few sparks at a blow.
         auto* p = Burst(go, "Spark", 1, {0.15f}, {0.0f}, {0.35f});
         p->shape = EmitterShape::Point;
         p->startColor = Color(1.0f, 0.97f, 0.75f, 1.0f);
         p->endSizeMultiplier = 1.6f;
         GameObject* sparks = GameObject::Create("Sparks", &go->transform());
         auto* s = Burst(sparks, "Spark", 8, {0.2f, 0.35f}, {1.5f, 2.5f}, {0.05f, 0.09f});
         s->shape = EmitterShape::Sphere;
         s->shapeRadius = 0.05f;
         s->drag = 3.0f;
         s->startColor = Color(1.0f, 0.8f, 0.25f, 1.0f);
     }},
    {"FinalPunchVFX",
     [](GameObject* go) {
         // The finishing blow: a big burst of stars in the palette's brightest colours and a ring.
         auto* p = Burst(go, "Star", 26, {0.5f, 0.9f}, {2.5f, 4.5f}, {0.12f, 0.22f});
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.1f;
         p->drag = 2.5f;
         p->gravityModifier = 0.2f;
         p->startColorPalette = {Color(1.0f, 0.82f, 0.1f, 1.0f), Color(1.0f, 0.37f, 0.66f, 1.0f),
                                 Color(0.23f, 0.44f, 0.85f, 1.0f), Color(1.0f)};
         GameObject* ring = GameObject::Create("Ring", &go->transform());
         auto* r = Burst(ring, "Ring", 1, {0.3f}, {0.0f}, {0.5f});
         r->shape = EmitterShape::Point;
         r->endSizeMultiplier = 4.0f;
     }},
    {"StunnedVFX",
     [](GameObject* go) {
         // Yellow stars circling over a stunned head, for as long as it plays.
         auto* p = Burst(go, "Star", 0, {1.0f}, {0.25f}, {0.07f, 0.1f});
         p->looping = true;
         p->duration = 1.0f;
         p->bursts.clear();
         p->rateOverTime = 6.0f;
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.12f;
         p->simulationSpace = SimulationSpace::Local;
         p->endAlphaMultiplier = 0.2f;
         p->startColor = Color(1.0f, 0.86f, 0.2f, 1.0f);
     }},
};
static_assert(std::size(kRecipes) == EffectLooks::Names.size(), "one recipe for each name");

} // namespace

ObjectTemplate EffectLooks::Template(const char* name) {
    const std::string n = name;
    for (const Recipe& recipe : kRecipes)
        if (n == recipe.name)
            return ObjectTemplate(n, [n, build = recipe.build](Transform* parent) {
                GameObject* go = GameObject::Create(n, parent);
                build(go);
                return go;
            });
    throw DataError("EffectLooks", n, "there is no effect of this name");
}

} // namespace content
