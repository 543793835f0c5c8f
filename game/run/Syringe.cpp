/*
 * Builds one syringe's strike as a single sequence: a forward move over half of injectDuration,
 * the caller's callback, then both blend shapes over the other half. With injectDuration 1, the
 * move takes 0 to 0.5 s and the shapes 0.5 to 1 s. The splash is tied to the move, so it keeps its
 * place in it when the duration changes. The callbacks outlive the call that makes them, so they
 * hold the syringe and its meshes weakly and look the Shuffler up only when they fire.
 */
#include "game/run/Syringe.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/run/Shuffler.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/extensions/RendererExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"

using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using VornTemplate::Extensions::RendererExtensions;
using VornTemplate::Extensions::TweenExtensions;

namespace {

constexpr const char* pushShape = "Key 1";

engine::Material& LiquidMaterial(engine::SkinnedMeshRenderer& liquid, std::int32_t index, const std::string& owner) {
    const auto& materials = liquid.Materials();
    // The negative test comes before the cast, which would turn -1 into a huge index. An empty
    // slot is refused like an index past the end, so the returned reference is valid.
    if (index < 0 || static_cast<size_t>(index) >= materials.size() || !materials[static_cast<size_t>(index)])
        throw engine::DataError(owner, "Syringe.liqMatIndex", "lies outside the liquid's materials");
    return *materials[static_cast<size_t>(index)];
}

} // namespace

void Syringe::ChangeLiqColor(engine::Color color) {
    if (!liqMesh) throw engine::DataError(gameObject().Name(), "Syringe.liqMesh", "is not set");
    LiquidMaterial(*liqMesh, liqMatIndex, gameObject().Name()).SetColor(color);
}

Sequence Syringe::Inject(bool shufflerContinue, std::function<void()> injectStartedCallback) {
    // injectEase is dereferenced only in PlayBlendShapes, but it is checked here so that a missing
    // ease throws before any tween exists.
    if (!injectEase || !injectMoveEase)
        throw engine::DataError(gameObject().Name(), "Syringe.injectEase/injectMoveEase", "is not set");
    const float d = injectDuration;
    engine::Transform& node = transform();
    const engine::Vector3 start = node.LocalPosition();
    // The syringe's own down axis, in its parent's frame (the frame of its local position).
    const engine::Vector3 down = node.LocalRotation() * engine::Vector3(0.0f, -1.0f, 0.0f);

    Sequence seq = Tweens::NewSequence().SetTarget(gameObject());
    Tween move = Tweens::LocalMove(node, start + down * injectForwardMove, d / 2.0f);
    TweenExtensions::SetEase(move, *injectMoveEase);
    engine::Weak<Syringe> self(this);
    TweenExtensions::CallbackAtTime(
        move, whenToPlaySplashVFX,
        [self, shufflerContinue] {
            // The gate's syringes strike together: one sound for them all, with the last.
            if (shufflerContinue) GameSound::Play("syringe");
            // The sound above needs no syringe and plays even if this one has been destroyed; only
            // the splash is skipped.
            if (Syringe* s = self.Get()) s->PlaySplash();
        },
        /*includeLoops=*/true, /*ignoreTimeScale=*/false);
    seq.Append(move);
    if (injectStartedCallback) seq.AppendCallback(std::move(injectStartedCallback));
    seq.Append(PlayBlendShapes());
    seq.AppendCallback([shufflerContinue] {
        if (!shufflerContinue) return;
        if (Shuffler* shuffler = Shuffler::Instance.Get()) shuffler->Continue();
    });
    return seq;
}

Sequence Syringe::PlayBlendShapes() {
    Sequence seq = Tweens::NewSequence();
    const float half = injectDuration / 2.0f;
    // `this` is used only while the tween is being made. The setter that runs each frame captures
    // just the weak mesh.
    auto push = [this, half](engine::SkinnedMeshRenderer* mesh) {
        engine::Weak<engine::SkinnedMeshRenderer> weak(mesh);
        Tween t = Tweens::To(
            [weak](float w) {
                if (auto* m = weak.Get()) RendererExtensions::SetBlendShapeWeight(*m, pushShape, w);
            },
            0.0f, 100.0f, half);
        TweenExtensions::SetEase(t, *injectEase);
        return t;
    };
    seq.Append(push(liqMesh));
    seq.Join(push(injectorMesh));
    return seq;
}

void Syringe::PlaySplash() {
    if (!splashVFX) return;
    // The colour is read when the splash fires, so a tint applied after Inject began still shows.
    // Without a liquid mesh the splash keeps its own colour.
    if (liqMesh) splashVFX->startColor = LiquidMaterial(*liqMesh, liqMatIndex, gameObject().Name()).GetColor();
    splashVFX->Play();
}
