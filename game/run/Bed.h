#pragma once
// A thrower of the rig: a soft bed whose blend shapes press it down ("Down") and bend it towards the
// other thrower. The mutant rests on its mesh collider, re-baked from a second, undrawn skinned mesh
// kept at the same weights whenever a weight jumps by more than a few points, so that a slow drift
// costs no bake. It sinks when the mutant lands, flings it on a throw, and sends it into the arena.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class MeshCollider;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

class Bed : public engine::Component {
public:
    /// Landing point: its local position is the mutant's jump target and the camera's focus.
    engine::Transform* myTarget = nullptr;
    /// Ease of the sinking on landing.
    EaseSelection placedEase{engine::Ease::InOutSine};
    /// "Down" weight (0..100) a landing presses the bed to.
    float placedBlendTo = 35.0f;
    /// Seconds T of a throw.
    float throwTweenDuration = 0.25f;
    /// Ease of the bend towards the other side.
    EaseSelection throwEase{engine::Ease::InOutQuad};
    /// Ease of the release of the "Down" weight during a throw.
    EaseSelection throwDownBlendEase{engine::Ease::OutBounce};
    /// When a throw fires its callback, as a fraction 0..1 of the release's length.
    float whenToFireThrowedCallback = 0.35f;
    /// Index, in the visible mesh, of the blend shape that bends the bed towards the other thrower.
    std::int32_t throwDirectionBlendIndex = 0;
    /// Seconds F of each half of the final throw.
    float finalThrowDuration = 0.5f;
    /// Local X angle (degrees) the bed tilts to in the final throw.
    float finalThrowToXRot = -15.0f;
    /// When the final throw fires its callback, as a fraction 0..1 of F.
    float whenToFireFinalThrowedCallback = 0.75f;
    /// Ease of the release in the final throw; required by FinalThrow.
    std::optional<EaseSelection> finalThrowEase;
    /// Seconds between a large weight step and the collider's rebake.
    float timeBeforeBake = 0.025f;
    /// The undrawn twin of the visible mesh, at the same weights; the collider is baked from it.
    engine::SkinnedMeshRenderer* colliderBedMesh = nullptr;
    /// A single weight change must exceed this (0..100 scale) to rebake the collider.
    float minDiffToBakeMesh = 2.5f;

    /// Sinks to placedBlendTo over `duration` seconds.
    void Placed(float duration);
    /// Bends towards the other thrower and back over T while releasing "Down"; `callbackAtThrowed`
    /// fires once, whenToFireThrowedCallback x T/4 after the call. Returns the playing sequence (length T).
    engine::Sequence Throw(std::function<void()> callbackAtThrowed);
    /// Presses down, releases and tilts to send the mutant into the arena; `callbackAtThrowed` fires
    /// whenToFireFinalThrowedCallback x F after the call.
    void FinalThrow(std::function<void()> callbackAtThrowed);

    /// The weight of "Down" on the visible mesh.
    float DownBlend() const;
    /// The weight of the throw-direction blend shape on the visible mesh.
    float ThrowBlend() const;

    void Awake() override;

private:
    void SetDownBlend(float weight);
    void SetThrowBlend(float weight);
    /// Writes `name` on both meshes, scheduling a rebake first when the step is large.
    void UpdateBlend(float before, const std::string& name, float weight);
    void RebakeLater();

    engine::SkinnedMeshRenderer* _mesh = nullptr;
    engine::MeshCollider* _collider = nullptr;
};
