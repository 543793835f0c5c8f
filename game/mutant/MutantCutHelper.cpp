/*
 * Takes one body piece off the mutant or puts one back, keeping two records in step: the bone
 * record, found from the touched collider or by its cut state, and the part record that the slot's
 * current animal has for that piece. A cut runs from CutPart into ForcePart, which throws the
 * copy, hides the worn piece and marks the bone. A heal clears that mark and then resets the piece
 * in every animal. Both wake a resting ragdoll before they change a piece, and both end in the
 * screen flash.
 */
#include "game/mutant/MutantCutHelper.h"

#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIImage.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/DetailedPartInfo.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantAnimal.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/extensions/ColorExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "game/runtime/extensions/VectorExtensions.h"
#include "game/runtime/utils/ParticleUtilities.h"

using VornTemplate::Extensions::ColorExtensions;
using VornTemplate::Extensions::TweenExtensions;
using VornTemplate::Extensions::VectorExtensions;
using VornTemplate::Utils::ParticleUtilities;

namespace {

// Skinned vertices follow the bones, so the bounds tell where the piece is drawn, which its own
// node's position need not. `mutant` only names the object in the error.
engine::Vector3 MeshCentre(const DetailedPartInfo& record, const engine::GameObject& mutant) {
    if (!record.UpPartSkinned())
        throw engine::DataError(mutant.Name(), "DetailedPartInfo.upPart", "has no skinned mesh");
    return record.UpPartSkinned()->GetBounds().center;
}

// A rotation whose forward is `dir` (non-zero); the up hint leaves the vertical when `dir` is upright.
engine::Quaternion Facing(engine::Vector3 dir) {
    dir = glm::normalize(dir);
    // With `dir` at unit length, 0.99 is the cosine of about 8 degrees from vertical. For (0, -1,
    // 0) the usual up would be parallel to forward and leave the roll undefined, so Z takes over.
    engine::Vector3 up = std::abs(dir.y) > 0.99f ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0);
    return engine::LookRotation(dir, up);
}

Pooler& Need(Pooler* pool, const engine::GameObject& owner, const char* setting) {
    if (!pool) throw engine::DataError(owner.Name(), setting, "is not set");
    return *pool;
}

} // namespace

void MutantCutHelper::Awake() {
    // Throwing here lets the other methods use _mutant without a null check.
    _mutant = gameObject().GetComponent<Mutant>();
    if (!_mutant) throw engine::DataError(gameObject().Name(), "MutantCutHelper", "has no Mutant on its object");
}

bool MutantCutHelper::CutPart(engine::Vector3 hitPos, engine::GameObject& obj) {
    BoneRigidInfo* bone = nullptr;
    for (BoneRigidInfo& candidate : _mutant->boneRigidInfos) {
        // The match is by object, so touching one collider counts for all those on the same
        // object; empty entries are skipped.
        for (engine::Collider* c : candidate.colliders)
            if (c && &c->gameObject() == &obj) bone = &candidate;
        if (bone) break;
    }
    // This return comes before Wake, so a hit on an already cut piece leaves a resting ragdoll at
    // rest.
    if (!bone || bone->IsCut()) return false;
    _mutant->Wake();

    DetailedPartInfo& record = _mutant->GetDetailedPartInfo(*bone);
    engine::Vector3 at = record.part == Parts::Head ? VectorExtensions::WithY(hitPos, headCutYOffset, true)
                                                    : MeshCentre(record, gameObject());
    if (!record.upPart) throw engine::DataError(gameObject().Name(), "DetailedPartInfo.upPart", "is not set");
    engine::GameObject* copy = engine::Instantiate(record.partPf, at, record.upPart->transform().Rotation());
    ForcePart(hitPos, obj, *copy, record);
    _lastChanged = bone;

    // Without a main camera the cut still completes, only unshaken.
    if (engine::Camera* camera = engine::Camera::Main())
        engine::Tweens::ShakePosition(camera->transform(), camShakeDuration, camShakeStrength, camShakeVibrato, 90.0f,
                                      true);
    DoImage(false);
    return true;
}

void MutantCutHelper::ForcePart(engine::Vector3 hitPos, engine::GameObject& obj, engine::GameObject& copy,
                                DetailedPartInfo& record) {
    engine::RigidBody* root = nullptr;
    // A body carrying a joint hangs from another one, so the first without a joint is taken as the
    // piece's root, and the joints pull the rest after it.
    for (engine::RigidBody* body : copy.GetComponentsInChildren<engine::RigidBody>(true))
        if (!body->gameObject().GetComponent<engine::CharacterJoint>()) {
            root = body;
            break;
        }
    if (!root)
        throw engine::DataError(copy.Name(), "DetailedPartInfo.partPf",
                                "the loose piece has no rigid body without a joint");
    // An impulse is divided by the mass: a power of 10 on a root of mass 2 adds 5 units a second.
    root->AddForce(VectorExtensions::GetDirection(hitPos, obj.transform().Position(), true) * partForcePower,
                   engine::ForceMode::Impulse);

    record.EnableDisableParts(false, false, false, true);
    // Looks the bone up by part and side, which leads back to the one CutPart found as long as
    // each piece has a single bone record.
    _mutant->GetBoneRigidInfo(record).Cut(true);

    engine::Vector3 centre = MeshCentre(record, gameObject());
    engine::ParticleSystem& effect = ParticleUtilities::PlayParticle(
        Need(partComeOffVFXPooler, gameObject(), "MutantCutHelper.partComeOffVFXPooler"), transform(), centre,
        engine::Vector3(vfxPlayScaleMultiplier), false);
    engine::Vector3 facing = VectorExtensions::GetDirection(hitPos, centre, true);
    // A zero direction cannot be normalised, so the effect then keeps the rotation it came with.
    if (facing != engine::Vector3(0.0f)) effect.transform().SetRotation(Facing(facing));
    engine::Destroy(&root->gameObject(), destroyCutPartAfter);

    // As it leaves the body the piece is drawn beneath it, so the body left stays whole in sight and
    // the piece shows wherever it has cleared it; once it has flown clear it is drawn as anything is.
    std::vector<engine::Weak<engine::Renderer>> drawn;
    for (engine::Renderer* r : copy.GetComponentsInChildren<engine::Renderer>(true)) {
        r->SetBeneathForeground(true);
        drawn.emplace_back(r);
    }
    constexpr float kLeavingSeconds = 0.4f;
    engine::Tweens::DelayedCall(
        kLeavingSeconds,
        [drawn] {
            // The copy may be gone before this runs, for instance with destroyCutPartAfter at 0.2
            // against the 0.4 second wait, so each renderer is reached through a weak handle.
            for (const auto& r : drawn)
                if (engine::Renderer* renderer = r.Get()) renderer->SetBeneathForeground(false);
        },
        false);
}

bool MutantCutHelper::Heal() {
    BoneRigidInfo* bone = nullptr;
    // One piece is healed per call. With an arm and then a leg cut in the list, this pass picks
    // the leg, and the arm waits for the next call.
    for (BoneRigidInfo& b : _mutant->boneRigidInfos)
        if (b.part == Parts::Legs && b.IsCut()) {
            bone = &b;
            break;
        }
    if (!bone)
        for (BoneRigidInfo& b : _mutant->boneRigidInfos)
            if (b.IsCut()) {
                bone = &b;
                break;
            }
    if (!bone) return false;
    _mutant->Wake();

    // The bone, its parent and the pool are checked before the cut mark is cleared, so a set-up
    // error in them leaves the piece cut.
    if (!bone->bone) throw engine::DataError(gameObject().Name(), "BoneRigidInfo.bone", "is not set");
    engine::Transform& marker = bone->bone->transform();
    engine::Transform* parent = marker.Parent();
    if (!parent) throw engine::DataError(gameObject().Name(), "BoneRigidInfo.bone", "has no parent");
    engine::ParticleSystem& effect =
        ParticleUtilities::PlayParticle(Need(partHealVFXPooler, gameObject(), "MutantCutHelper.partHealVFXPooler"),
                                        *parent, marker.LocalPosition(), engine::Vector3(0.25f), true);
    // Facing away from the piece's up, in the parent's space, so the burst sprays out of the stump.
    engine::Vector3 down = parent->InverseTransformDirection(-marker.Up());
    if (glm::length(down) > 1e-6f) effect.transform().SetLocalRotation(Facing(down));

    bone->Cut(false);
    // Asks for the slot's animal of now: a piece cut from one animal grows back as another if the
    // slot changed in between.
    DetailedPartInfo& worn = _mutant->GetDetailedPartInfo(*bone);
    for (MutantAnimal* animal : _mutant->MutantAnimalsList())
        for (DetailedPartInfo& record : animal->detailedPartInfos)
            if (record.IsSamePartNDirection(worn)) record.EnableDisableParts(false, false, false, false);
    // Must follow the loop, which also passes over `worn` and would hide it again.
    worn.EnableDisableParts(true, false, false, false);
    _lastChanged = bone;
    GameTrace::Write("heal", std::string(engine::EnumName(bone->part)) + " " +
                                 std::string(engine::EnumName(bone->partDirection)));
    GameSound::Play("heal");
    DoImage(true);
    return true;
}

void MutantCutHelper::DoImage(bool status) {
    if (!cutHealImage) return;
    engine::UIImage& image = *cutHealImage;
    // Ends a flash still running, which would otherwise go on writing the same colour.
    engine::Tweens::Kill(image);
    image.color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    engine::Color to = ColorExtensions::WithA(status ? healColor : cutColor, imageToA);
    engine::Tween flash = engine::Tweens::ColorTo(
        image, [&image] { return image.color; }, [&image](engine::Color c) { image.color = c; }, to,
        imageColorDuration);
    TweenExtensions::SetEase(flash, imageColorEase);
    // Two yoyo loops fade in and back out. With the defaults that is 0.25 in, 0.2 held and 0.25
    // out, 0.7 seconds in all.
    TweenExtensions::SetLoopsWithDelay(flash, timeBeforeImageFade, 2, engine::LoopType::Yoyo, false);
}
