#pragma once
// A mutant's cut and heal: takes the piece a touched collider belongs to off the body (a loose copy
// thrown away from the blow and removed later, a burst from the wound, a camera shake, a red flash)
// and puts cut pieces back, legs first (a burst where the piece grows, a green flash). The piece's
// cut state is its bone record's, shared by every animal's records of that piece.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/runtime/EaseSelection.h"

class BoneRigidInfo;
class DetailedPartInfo;
class Mutant;
class Pooler;

namespace engine {
class GameObject;
class UIImage;
} // namespace engine

class MutantCutHelper : public engine::Component {
public:
    /// The screen image that flashes the cut or heal colour (none: no flash).
    engine::UIImage* cutHealImage = nullptr;
    engine::Color healColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color cutColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// Opacity the flash reaches, 0..1.
    float imageToA = 0.65f;
    EaseSelection imageColorEase{engine::Ease::OutSine};
    /// Seconds of the flash's fade in, and of its fade out.
    float imageColorDuration = 0.25f;
    /// The flash holds its colour for twice this many seconds.
    float timeBeforeImageFade = 0.1f;
    /// Uniform scale of the effect where a part comes off.
    float vfxPlayScaleMultiplier = 0.25f;
    /// World units above the hit at which a cut head's loose copy appears.
    float headCutYOffset = 0.5f;
    /// Size of the impulse (mass x units / s) thrown into the loose copy.
    float partForcePower = 0.0f;
    /// Seconds the loose copy lives.
    float destroyCutPartAfter = 5.0f;
    /// Camera shake: strength (world units), vibrato, seconds.
    float camShakeStrength = 0.1f;
    int camShakeVibrato = 100;
    float camShakeDuration = 0.1f;
    /// The pools of the effect where a part comes off and of the one where a part is healed.
    Pooler* partComeOffVFXPooler = nullptr;
    Pooler* partHealVFXPooler = nullptr;

    /// Cuts the piece whose colliders include `obj`'s, throwing its copy away from `hitPos` (world);
    /// false, changing nothing, when `obj` belongs to no piece or its piece is already cut.
    bool CutPart(engine::Vector3 hitPos, engine::GameObject& obj);
    /// Restores the first cut leg, else the first cut piece, in the bone records' order, showing the
    /// slot's animal of now; false, changing nothing, when nothing is cut.
    bool Heal();
    /// Flashes cutHealImage in healColor (`status` true) or cutColor, from transparent.
    void DoImage(bool status);

    /// The bone record of the last piece cut or healed (for the trace), or nullptr.
    const BoneRigidInfo* LastChanged() const { return _lastChanged; }

    /// Finds the Mutant on its object.
    void Awake() override;

private:
    void ForcePart(engine::Vector3 hitPos, engine::GameObject& obj, engine::GameObject& copy, DetailedPartInfo& record);

    Mutant* _mutant = nullptr;
    const BoneRigidInfo* _lastChanged = nullptr;
};
