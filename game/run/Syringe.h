#pragma once
// A gate's syringe: its liquid takes the colour of the gate's animal, and when the gate injects it
// moves forward along its own down axis, bursts a splash of the liquid's colour, then empties while
// the injector pushes in (both the "Key 1" blend shape). It tells its caller when the push begins,
// and the last syringe of a gate lets the run continue when it is over.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class ParticleSystem;
class SkinnedMeshRenderer;
} // namespace engine

class Syringe : public engine::Component {
public:
    /// Splash played during the forward move.
    engine::ParticleSystem* splashVFX = nullptr;
    /// Share 0..1 of the forward move at which the splash plays (above 1: at its end).
    float whenToPlaySplashVFX = 0.75f;
    /// The liquid: "Key 1" empties it, its material at liqMatIndex carries the colour.
    engine::SkinnedMeshRenderer* liqMesh = nullptr;
    std::int32_t liqMatIndex = 0;
    /// The injector: "Key 1" pushes it in. May be the liquid's own renderer.
    engine::SkinnedMeshRenderer* injectorMesh = nullptr;
    /// Seconds D of the whole injection.
    float injectDuration = 0.0f;
    /// Distance of the forward move, local units.
    float injectForwardMove = 0.0f;
    /// Ease of the two blend shapes, and of the forward move; both required.
    std::optional<EaseSelection> injectEase;
    std::optional<EaseSelection> injectMoveEase;

    /// Plays the injection: forward over D/2 (splash at whenToPlaySplashVFX of it), then
    /// `injectStartedCallback`, then both "Key 1" shapes 0 to 100 over D/2; at D, Shuffler's Continue
    /// when `shufflerContinue`. Returns the playing sequence.
    engine::Sequence Inject(bool shufflerContinue = false, std::function<void()> injectStartedCallback = {});
    /// Tints the liquid.
    void ChangeLiqColor(engine::Color color);

private:
    engine::Sequence PlayBlendShapes();
    void PlaySplash();
};
