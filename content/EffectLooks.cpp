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
         auto* p = Burst(go, "Smoke", 14, {0.5f, 0.8f}, {0.6f, 1.4f}, {0.2f, 0.34f});
         p->shape = EmitterShape::Cone;
         p->shapeAngle = 80.0f;
         p->shapeRadius = 0.2f;
         p->drag = 3.0f;
         p->startColor = Color(0.96f, 0.93f, 0.86f, 0.85f);
         p->endSizeMultiplier = 2.2f;
     }},
    {"SplashVFX",
     [](GameObject* go) {
         // Serum drops spraying from the needle, falling; the syringe's colour tints them. Big and
         // many enough to read on a phone from the road's camera.
         auto* p = Burst(go, "Drop", 32, {0.45f, 0.75f}, {1.4f, 2.8f}, {0.13f, 0.21f});
         p->shapeAngle = 40.0f;
         p->shapeRadius = 0.05f;
         p->gravityModifier = 0.6f;
         p->endSizeMultiplier = 0.7f;
     }},
    {"CutVFX",
     [](GameObject* go) {
         // A spray of red and hazard-yellow sparks where a blade bites, from a white-hot flash.
         auto* p = Burst(go, "Spark", 30, {0.3f, 0.55f}, {2.0f, 3.8f}, {0.13f, 0.24f});
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.05f;
         p->drag = 2.0f;
         p->gravityModifier = 0.3f;
         p->startColorPalette = {Color(1.0f, 0.25f, 0.2f, 1.0f), Color(1.0f, 0.85f, 0.2f, 1.0f), Color(1.0f)};
         p->endSizeMultiplier = 0.5f;
         // Beneath the body: the burst frames the wound, so the part that goes and the body left
         // both stay in sight.
         p->beneathForeground = true;
         GameObject* flash = GameObject::Create("Flash", &go->transform());
         auto* f = Burst(flash, "Spark", 1, {0.18f}, {0.0f}, {0.55f});
         f->shape = EmitterShape::Point;
         f->beneathForeground = true;
         f->startColor = Color(1.0f, 0.45f, 0.3f, 1.0f);
         f->endSizeMultiplier = 1.5f;
     }},
    {"HealVFX",
     [](GameObject* go) {
         // Green pluses rising gently from the healed piece.
         auto* p = Burst(go, "Plus", 16, {0.7f, 1.1f}, {0.7f, 1.3f}, {0.17f, 0.27f});
         p->startRotation = MinMaxValue(0.0f);
         p->shape = EmitterShape::Cone;
         p->shapeAngle = 30.0f;
         p->shapeRadius = 0.4f;
         p->gravityModifier = -0.15f;
         p->startColorPalette = {Color(0.25f, 0.9f, 0.45f, 1.0f), Color(0.65f, 1.0f, 0.75f, 1.0f)};
     }},
    {"PickupVFX",
     [](GameObject* go) {
         // A ring popping outward with a few sparkles, where a pickup was touched.
         auto* p = Burst(go, "Ring", 1, {0.45f}, {0.0f}, {0.45f});
         p->shape = EmitterShape::Point;
         p->startColor = Color(0.3f, 0.95f, 0.45f, 1.0f);
         p->endSizeMultiplier = 3.2f;
         GameObject* sparkles = GameObject::Create("Sparkles", &go->transform());
         auto* s = Burst(sparkles, "Spark", 18, {0.35f, 0.6f}, {1.2f, 2.2f}, {0.1f, 0.17f});
         s->shape = EmitterShape::Sphere;
         s->shapeRadius = 0.1f;
         s->drag = 2.5f;
         s->startColor = Color(1.0f, 0.92f, 0.35f, 1.0f);
     }},
    {"HitVFX",
     [](GameObject* go) {
         // A white-yellow flash and a few sparks at a blow; the flash no larger than a fist, so the
         // fighter it lands on stays in sight.
         auto* p = Burst(go, "Spark", 1, {0.2f}, {0.0f}, {0.4f});
         p->shape = EmitterShape::Point;
         p->startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
         p->endSizeMultiplier = 1.4f;
         GameObject* sparks = GameObject::Create("Sparks", &go->transform());
         auto* s = Burst(sparks, "Spark", 28, {0.25f, 0.45f}, {2.0f, 3.5f}, {0.13f, 0.22f});
         s->shape = EmitterShape::Sphere;
         s->shapeRadius = 0.05f;
         s->drag = 3.0f;
         s->startColor = Color(1.0f, 0.45f, 0.1f, 1.0f);
     }},
    {"FinalPunchVFX",
     [](GameObject* go) {
         // The finishing blow: a big burst of stars in the palette's brightest colours and a ring.
         auto* p = Burst(go, "Star", 40, {0.6f, 1.0f}, {2.5f, 4.5f}, {0.18f, 0.32f});
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.1f;
         p->drag = 2.5f;
         p->gravityModifier = 0.2f;
         p->startColorPalette = {Color(1.0f, 0.82f, 0.1f, 1.0f), Color(1.0f, 0.37f, 0.66f, 1.0f),
                                 Color(0.23f, 0.44f, 0.85f, 1.0f), Color(1.0f)};
         GameObject* ring = GameObject::Create("Ring", &go->transform());
         auto* r = Burst(ring, "Ring", 1, {0.4f}, {0.0f}, {0.8f});
         r->shape = EmitterShape::Point;
         r->endSizeMultiplier = 4.0f;
     }},
    {"StunnedVFX",
     [](GameObject* go) {
         // Yellow stars circling over a stunned head, for as long as it plays.
         auto* p = Burst(go, "Star", 0, {1.0f}, {0.25f}, {0.22f, 0.3f});
         p->looping = true;
         p->duration = 1.0f;
         p->bursts.clear();
         p->rateOverTime = 12.0f;
         p->shape = EmitterShape::Sphere;
         p->shapeRadius = 0.25f;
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
