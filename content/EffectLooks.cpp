#include "content/EffectLooks.h"

#include "engine/particles/ParticleSystem.h"

namespace content {

using namespace engine;

namespace {

// Every effect here is a one-shot burst, played by code.
void OneShot(ParticleSystem& fx, float duration) {
    fx.playOnAwake = false;
    fx.looping = false;
    fx.duration = duration;
    fx.rateOverTime = 0.0f;
    fx.simulationSpace = SimulationSpace::World;
    fx.endAlphaMultiplier = 0.0f;
}

} // namespace

void EffectLooks::LandingSmoke(ParticleSystem& fx) {
    OneShot(fx, 0.3f);
    fx.bursts = {{0.0f, 14}};
    fx.startLifetime = MinMaxValue(0.45f, 0.7f);
    fx.startSpeed = MinMaxValue(0.6f, 1.4f);
    fx.startSize = MinMaxValue(0.25f, 0.45f);
    fx.startColor = Color(0.86f, 0.86f, 0.84f, 0.8f);
    fx.startColor2 = Color(0.66f, 0.66f, 0.66f, 0.7f);
    fx.randomColor = true;
    fx.shape = EmitterShape::Sphere;
    fx.shapeRadius = 0.2f;
    fx.drag = 2.5f;
    fx.endSizeMultiplier = 2.0f;
}

void EffectLooks::Cut(ParticleSystem& fx) {
    OneShot(fx, 0.2f);
    fx.bursts = {{0.0f, 24}};
    fx.startLifetime = MinMaxValue(0.25f, 0.5f);
    fx.startSpeed = MinMaxValue(3.0f, 6.0f);
    fx.startSize = MinMaxValue(0.08f, 0.16f);
    fx.startColorPalette = {Color(1.0f, 0.16f, 0.12f, 1.0f), Color(1.0f, 0.55f, 0.15f, 1.0f),
                            Color(0.75f, 0.05f, 0.08f, 1.0f)};
    fx.gravityModifier = 0.8f;
    fx.shape = EmitterShape::Cone;
    fx.shapeAngle = 30.0f;
    fx.shapeRadius = 0.05f;
    fx.endSizeMultiplier = 0.3f;
}

void EffectLooks::PartComeOff(ParticleSystem& fx) {
    OneShot(fx, 0.2f);
    fx.bursts = {{0.0f, 18}};
    fx.startLifetime = MinMaxValue(0.4f, 0.8f);
    fx.startSpeed = MinMaxValue(1.5f, 3.5f);
    fx.startSize = MinMaxValue(0.1f, 0.22f);
    fx.startColorPalette = {Color(0.95f, 0.62f, 0.52f, 1.0f), Color(0.85f, 0.2f, 0.2f, 1.0f)};
    fx.gravityModifier = 1.0f;
    fx.shape = EmitterShape::Sphere;
    fx.shapeRadius = 0.15f;
}

void EffectLooks::PartHeal(ParticleSystem& fx) {
    OneShot(fx, 0.4f);
    fx.bursts = {{0.0f, 16}, {0.2f, 10}};
    fx.startLifetime = MinMaxValue(0.5f, 0.9f);
    fx.startSpeed = MinMaxValue(0.8f, 1.6f);
    fx.startSize = MinMaxValue(0.08f, 0.16f);
    fx.startColor = Color(0.35f, 1.0f, 0.45f, 1.0f);
    fx.startColor2 = Color(0.85f, 1.0f, 0.6f, 1.0f);
    fx.randomColor = true;
    fx.gravityModifier = -0.3f; // the sparkles drift up
    fx.shape = EmitterShape::Sphere;
    fx.shapeRadius = 0.25f;
}

void EffectLooks::HealPickedUp(ParticleSystem& fx) {
    OneShot(fx, 0.2f);
    fx.bursts = {{0.0f, 20}};
    fx.startLifetime = MinMaxValue(0.35f, 0.6f);
    fx.startSpeed = MinMaxValue(2.0f, 3.0f);
    fx.startSize = MinMaxValue(0.15f, 0.25f);
    fx.startColor = Color(0.25f, 0.95f, 0.4f, 1.0f);
    fx.shape = EmitterShape::Sphere;
    fx.shapeRadius = 0.1f;
    fx.drag = 3.0f;
    fx.endSizeMultiplier = 0.2f;
}

void EffectLooks::Hit(ParticleSystem& fx) {
    OneShot(fx, 0.1f);
    fx.bursts = {{0.0f, 12}};
    fx.startLifetime = MinMaxValue(0.15f, 0.3f);
    fx.startSpeed = MinMaxValue(2.0f, 5.0f);
    fx.startSize = MinMaxValue(0.12f, 0.3f);
    fx.startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    fx.startColor2 = Color(1.0f, 0.88f, 0.25f, 1.0f);
    fx.randomColor = true;
    fx.shape = EmitterShape::Sphere;
    fx.shapeRadius = 0.05f;
    fx.endSizeMultiplier = 1.8f;
}

} // namespace content
