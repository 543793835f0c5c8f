/*
 * Moves the bed through the blend weights of its visible mesh: pressed down by Placed, bent and
 * released by Throw, and tilted as well by FinalThrow. Their tweens write each weight through
 * UpdateBlend, which copies it to the collider's mesh and, for a large enough step, schedules a
 * bake of that mesh into the physics shape. Physics therefore follows the picture with a delay of
 * timeBeforeBake. Awake must have found the visible mesh before any of this runs.
 */
#include "game/run/Bed.h"

#include <cmath>
#include <memory>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/extensions/RendererExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"

using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using VornTemplate::Extensions::RendererExtensions;
using VornTemplate::Extensions::TweenExtensions;

namespace {
constexpr const char* downShape = "Down";
}

void Bed::Awake() {
    _mesh = GetComponent<engine::SkinnedMeshRenderer>();
    // The collider may be missing: the bed then still animates, and the delayed bake does nothing.
    _collider = GetComponentInChildren<engine::MeshCollider>();
    if (!_mesh) throw engine::DataError(gameObject().Name(), "Bed", "needs a skinned mesh on its own object");
}

float Bed::DownBlend() const { return RendererExtensions::GetBlendShapeWeight(*_mesh, downShape); }

float Bed::ThrowBlend() const { return _mesh->GetBlendShapeWeight(throwDirectionBlendIndex); }

void Bed::SetDownBlend(float weight) { UpdateBlend(DownBlend(), downShape, weight); }

void Bed::SetThrowBlend(float weight) {
    const auto& mesh = _mesh->SharedMesh();
    if (!mesh || throwDirectionBlendIndex < 0 || throwDirectionBlendIndex >= mesh->BlendShapeCount())
        throw engine::DataError(gameObject().Name(), "Bed.throwDirectionBlendIndex",
                                "names no blend shape of the visible mesh");
    // The shape is passed on by name, so its index may differ in the collider's mesh.
    UpdateBlend(ThrowBlend(), mesh->GetBlendShapeName(throwDirectionBlendIndex), weight);
}

void Bed::UpdateBlend(float before, const std::string& name, float weight) {
    // With a limit of 5, a step from 10 to 16 schedules a bake and one from 10 to 14 does not.
    if (std::fabs(before - weight) > minDiffToBakeMesh) RebakeLater();
    RendererExtensions::SetBlendShapeWeight(*_mesh, name, weight);
    if (colliderBedMesh) RendererExtensions::SetBlendShapeWeight(*colliderBedMesh, name, weight);
}

void Bed::RebakeLater() {
    // The bed can be destroyed during the wait, so the call holds a weak handle. It bakes the
    // weights of the moment it runs, not those of the moment it was scheduled.
    engine::Weak<Bed> self(this);
    Tweens::DelayedCall(
        timeBeforeBake,
        [self] {
            Bed* bed = self.Get();
            if (!bed || !bed->colliderBedMesh || !bed->_collider) return;
            engine::Mesh baked;
            bed->colliderBedMesh->BakeMesh(baked);
            auto shape = std::make_shared<engine::ColliderMesh>();
            shape->vertices = baked.Vertices();
            shape->triangles = baked.Triangles();
            bed->_collider->SetSharedMesh(std::move(shape));
        },
        /*ignoreTimeScale=*/false);
}

void Bed::Placed(float duration) {
    Tween sink =
        Tweens::To([this] { return DownBlend(); }, [this](float w) { SetDownBlend(w); }, placedBlendTo, duration)
            .SetTarget(gameObject());
    TweenExtensions::SetEase(sink, placedEase);
}

Sequence Bed::Throw(std::function<void()> callbackAtThrowed) {
    const float t = throwTweenDuration;
    Sequence seq = Tweens::NewSequence().SetTarget(gameObject());
    // Up in one half of the time and back in the other: t = 0.8 gives 0.4 s to 100 and 0.4 s back.
    Tween bend = Tweens::To([this] { return ThrowBlend(); }, [this](float w) { SetThrowBlend(w); }, 100.0f, t / 2.0f)
                     .SetLoops(2, engine::LoopType::Yoyo);
    TweenExtensions::SetEase(bend, throwEase);
    seq.Append(bend);
    Tween release = Tweens::To([this] { return DownBlend(); }, [this](float w) { SetDownBlend(w); }, 0.0f, t / 4.0f);
    TweenExtensions::SetEase(release, throwDownBlendEase);
    // Hung on the release, which lasts a quarter of the throw, not on the bend.
    TweenExtensions::CallbackAtTime(release, whenToFireThrowedCallback, std::move(callbackAtThrowed),
                                    /*includeLoops=*/true, /*ignoreTimeScale=*/false);
    seq.Join(release);
    return seq;
}

void Bed::FinalThrow(std::function<void()> callbackAtThrowed) {
    // Checked before any tween exists, because the ease is dereferenced below.
    if (!finalThrowEase) throw engine::DataError(gameObject().Name(), "Bed.finalThrowEase", "is not set");
    const float f = finalThrowDuration;
    // Read once for both tweens: with 30 here, the press runs from 30 to 100 and the release from
    // 30 to 0.
    const float d0 = DownBlend();
    auto set = [this](float w) { SetDownBlend(w); };
    Sequence seq = Tweens::NewSequence().SetTarget(gameObject());
    seq.Append(Tweens::To(set, d0, 100.0f, f));
    // The release starts from the weight at the call, not from 100: the bed springs back in one step.
    Tween release = Tweens::To(set, d0, 0.0f, f);
    TweenExtensions::SetEase(release, *finalThrowEase);
    TweenExtensions::CallbackAtTime(release, whenToFireFinalThrowedCallback, std::move(callbackAtThrowed),
                                    /*includeLoops=*/true, /*ignoreTimeScale=*/false);
    seq.Append(release);
    engine::Vector3 tilt =
        VornTemplate::Extensions::QuaternionExtensions::ClampEuler(transform().LocalRotation(), false);
    // Only x is replaced; y and z keep the bed's present local angles.
    tilt.x = finalThrowToXRot;
    Tween turn = Tweens::LocalRotate(transform(), tilt, f / 2.0f, engine::RotateMode::Fast);
    // The second yoyo loop brings the bed back to the rotation it had before the tilt.
    Sequence held = TweenExtensions::SetLoopsWithDelay(turn, 0.5f, 2, engine::LoopType::Yoyo, false);
    held.SetEase(engine::Ease::InOutQuad);
    seq.Join(held);
}
