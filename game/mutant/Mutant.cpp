/*
 * Runs a mutant's body from set-up to the final fight: a ragdoll built from the rig's bodies, plus
 * one body slot each for head, arms and legs naming the animal shown there. Awake gathers and
 * checks the rig, and Start shows the human parts and records the starting pose that HoldForToss
 * straightens into. ChangePart swaps an animal in and hides the old meshes later, while
 * CutPartInfo marks pieces as cut, which CanInject and CanFight then read. ReadyForFinalThrow must
 * come before ToFinalFight, which hands the bones from physics to tweens and at last to the
 * animator.
 */
#include "game/mutant/Mutant.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/blend/Blend.h"
#include "engine/core/DataError.h"
#include "engine/core/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraManager.h"
#include "game/final/MutantFightHelper.h"
#include "game/mutant/MutantAnimal.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/Shuffler.h"
#include "game/runtime/extensions/QuaternionExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "game/runtime/utils/RigidBodyUtilities.h"

using namespace engine;
using VornTemplate::Extensions::QuaternionExtensions;
using VornTemplate::Extensions::TweenExtensions;
using VornTemplate::Utils::RigidBodyUtilities;

namespace {

// The name listed for an enum value, or its number when the table has none, so an error message
// can still be built for an unexpected value.
template <class E> std::string NameOf(E value) {
    for (const auto& [name, v] : engine::EnumNames<E>::values)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<int>(value));
}

bool OnRig(const GameObject& go) { return go.Name().find(Mutant::RigMarker) != std::string::npos; }

// The rig's nodes under `t`, active ones only, parents before children.
void CollectBones(Transform& t, std::vector<Transform*>& out) {
    // An inactive node drops its whole subtree. The indices in `_bones` therefore depend on what
    // is active when Awake runs, and the idle pose's entries have to line up with them.
    if (!t.gameObject().ActiveSelf()) return;
    // A node without the marker is left out, yet its children are still visited.
    if (OnRig(t.gameObject())) out.push_back(&t);
    for (Transform* child : t.Children()) CollectBones(*child, out);
}

// Keeps components whose own object carries the rig marker in its name, so other bodies and
// colliders under the mutant stay out of the ragdoll.
template <class T> std::vector<T*> RigComponents(GameObject& root) {
    std::vector<T*> out;
    for (T* c : root.GetComponentsInChildren<T>())
        if (OnRig(c->gameObject())) out.push_back(c);
    return out;
}

std::string PieceName(Parts part, PartDirection direction) {
    std::string name = NameOf(part);
    if (direction != PartDirection::None) name = NameOf(direction) + " " + name;
    return name;
}

// Flattens records into meshes, record by record, up part before down part. ChangePart pairs old
// and new meshes by their position in this list, so the order matters.
std::vector<GameObject*> ObjectsOf(const std::vector<DetailedPartInfo*>& records) {
    std::vector<GameObject*> objects;
    for (DetailedPartInfo* record : records)
        for (GameObject* part : record->GetParts()) objects.push_back(part);
    return objects;
}

} // namespace

void Mutant::Awake() {
    GameObject& self = gameObject();
    _bodyAnimator = GetComponent<Animator>();
    if (!_bodyAnimator) throw DataError(self.Name(), "Mutant.BodyAnimator", "needs an Animator on the mutant's object");
    // Physics moves the bones until the end of ToFinalFight, and a running animator would write
    // over them.
    _bodyAnimator->SetEnabled(false);

    _ragdollRigidBodies = RigComponents<RigidBody>(self);
    if (_ragdollRigidBodies.empty())
        throw DataError(self.Name(), "Mutant.RagdollRigidBodies",
                        std::string("no rigid body under the mutant has \"") + RigMarker + "\" in its name");
    // Whichever body the search returns first is treated as the hips, which the toss and the final
    // jump carry separately from the other bones.
    _hips = _ragdollRigidBodies.front();
    _ragdollColliders = RigComponents<Collider>(self);
    // Projection pulls a joint's two bodies back together when they drift apart, which keeps limbs
    // from stretching. Bodies without a CharacterJoint are passed over.
    for (RigidBody* body : _ragdollRigidBodies)
        if (auto* joint = body->gameObject().GetComponent<CharacterJoint>()) joint->enableProjection = true;
    for (Collider* collider : _ragdollColliders) collider->SetMaterial(fractionMat);
    _bones.clear();
    CollectBones(self.transform(), _bones);
    _mutantAnimalsList = self.GetComponentsInChildren<MutantAnimal>(true);
    // Needs the animal list gathered just above. Later lookups rely on what it establishes, such
    // as one component per animal.
    CheckAuthoredData();
    SetRagdollActiveness(true);
}

void Mutant::Start() {
    DisableAllPartsAndSetHuman();
    _startRot = QuaternionExtensions::ClampEuler(transform().LocalRotation(), false);
    _hipsStartRot = QuaternionExtensions::ClampEuler(_hips->transform().LocalRotation(), false);
    // Awake's SetRagdollActiveness cleared this flag, so it is set again here; without it
    // RestOnceStill would never count the ragdoll as lying still.
    _onBed = true;
    _bonesStartPositions.clear();
    _bonesStartRotations.clear();
    for (Transform* bone : _bones) {
        _bonesStartPositions.push_back(bone->LocalPosition());
        _bonesStartRotations.push_back(QuaternionExtensions::ClampEuler(bone->LocalRotation(), false));
    }
}

// Throws at the first inconsistency between the bone records and the animals' piece records. Each
// entry is compared just with those before it, which covers every pair once: three records give
// the pairs 1-0, 2-0 and 2-1.
void Mutant::CheckAuthoredData() const {
    const std::string& name = gameObject().Name();
    for (size_t i = 0; i < boneRigidInfos.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (boneRigidInfos[i].part == boneRigidInfos[j].part &&
                boneRigidInfos[i].partDirection == boneRigidInfos[j].partDirection)
                throw DataError(name, "Mutant.boneRigidInfos",
                                "holds two records of the " +
                                    PieceName(boneRigidInfos[i].part, boneRigidInfos[i].partDirection));
    for (size_t i = 0; i < _mutantAnimalsList.size(); ++i) {
        const MutantAnimal& animal = *_mutantAnimalsList[i];
        const std::string animalName = NameOf(animal.myMutantAnimal);
        const std::string where = "MutantAnimal.detailedPartInfos of " + animal.gameObject().Name();
        for (size_t j = 0; j < i; ++j)
            if (_mutantAnimalsList[j]->myMutantAnimal == animal.myMutantAnimal)
                throw DataError(name, "MutantAnimal.myMutantAnimal",
                                "two components hold the " + animalName + " (" +
                                    _mutantAnimalsList[j]->gameObject().Name() + " and " + animal.gameObject().Name() +
                                    ")");
        const auto& records = animal.detailedPartInfos;
        for (size_t r = 0; r < records.size(); ++r) {
            const DetailedPartInfo& record = records[r];
            const std::string piece = animalName + " " + PieceName(record.part, record.partDirection);
            if (!record.upPart) throw DataError(name, where, "the " + piece + " has no upPart");
            for (size_t s = 0; s < r; ++s)
                if (records[s].IsSamePartNDirection(record))
                    throw DataError(name, where, "holds two records of the " + piece);
            bool hasBone = false;
            // CutPartInfo and GetBoneRigidInfo go between meshes and bones by part and side, so
            // each animal record needs a bone record with the same two values.
            for (const BoneRigidInfo& bone : boneRigidInfos)
                hasBone = hasBone || (bone.part == record.part && bone.partDirection == record.partDirection);
            if (!hasBone) throw DataError(name, "Mutant.boneRigidInfos", "has no record of the " + piece + "'s piece");
            // An evolve pairs the old meshes with the new one by one: every animal's version of a
            // piece must have as many meshes as any other's.
            for (size_t j = 0; j < i; ++j)
                for (const DetailedPartInfo& other : _mutantAnimalsList[j]->detailedPartInfos) {
                    // Earlier animals have passed the upPart check and this record just did, so
                    // each count is 1 or 2 and differs only by a down part.
                    if (!other.IsSamePartNDirection(record) || other.GetParts().size() == record.GetParts().size())
                        continue;
                    // The error names the animal that lacks a mesh. If this one has 1 and the
                    // earlier one 2, this one is `small`; changing from the other would leave its
                    // second mesh without a partner.
                    const bool shorter = record.GetParts().size() < other.GetParts().size();
                    const MutantAnimal& small = shorter ? animal : *_mutantAnimalsList[j];
                    const MutantAnimal& large = shorter ? *_mutantAnimalsList[j] : animal;
                    throw DataError(name, "MutantAnimal.detailedPartInfos of " + small.gameObject().Name(),
                                    "the " + NameOf(small.myMutantAnimal) + " " +
                                        PieceName(record.part, record.partDirection) + " has fewer meshes than the " +
                                        NameOf(large.myMutantAnimal) +
                                        "'s: a change from that one could not pair every mesh");
                }
        }
    }
}

// Hides the animals' meshes at once with `first` set, which leaves their blend shapes alone, then
// puts Human in all three slots without a blend. On the first call the slots are empty, so no old
// part is scheduled for hiding.
void Mutant::DisableAllPartsAndSetHuman() {
    for (MutantAnimal* animal : _mutantAnimalsList) {
        if (animal->myMutantAnimal == MutantAnimals::Human) continue;
        for (DetailedPartInfo& record : animal->detailedPartInfos) record.EnableDisableParts(false, true, true, false);
    }
    ChangePart(InjectionOption(Parts::Arms, MutantAnimals::Human), false);
    ChangePart(InjectionOption(Parts::Head, MutantAnimals::Human), false);
    ChangePart(InjectionOption(Parts::Legs, MutantAnimals::Human), false);
    UpdatePartInfoList();
}

// The list holds copies of the filled slots, in the order head, arms, legs. It has to be rebuilt
// after a slot changes, or CanInject, CanFight and GetDetailedPartInfo would answer for the
// previous animal.
void Mutant::UpdatePartInfoList() {
    _partInfosList.clear();
    for (const std::optional<PartInfo>* slot : {&_currentHead, &_currentArms, &_currentLegs})
        if (*slot) _partInfosList.push_back(**slot);
}

// Returns the slot itself, so callers write through it; a value outside the three parts throws.
std::optional<Mutant::PartInfo>& Mutant::SlotOf(Parts part) {
    switch (part) {
    case Parts::Arms:
        return _currentArms;
    case Parts::Legs:
        return _currentLegs;
    case Parts::Head:
        return _currentHead;
    }
    throw std::invalid_argument(gameObject().Name() + ": Mutant: no body slot for part " +
                                std::to_string(static_cast<int>(part)));
}

// CheckAuthoredData rejects two components of one animal, so the first match is the sole match.
MutantAnimal& Mutant::AnimalOf(MutantAnimals animal) const {
    for (MutantAnimal* a : _mutantAnimalsList)
        if (a->myMutantAnimal == animal) return *a;
    throw DataError(gameObject().Name(), "Mutant.MutantAnimalsList", "has no MutantAnimal of the " + NameOf(animal));
}

std::vector<DetailedPartInfo*> Mutant::GetDetailedPartInfos(InjectionOption option, bool lookForCut) {
    return AnimalOf(option.mutantAnimal()).GetParts(option.part(), lookForCut);
}

// Shows another animal's version of a part. With `evolve` each old mesh blends into its new
// counterpart over transformationDuration; otherwise the new meshes just appear. Either way
// UpdateCurrentPart then records the option and schedules the hiding of what the slot showed
// before.
void Mutant::ChangePart(InjectionOption injectionOption, bool evolve) {
    Wake();
    std::optional<PartInfo>& slot = SlotOf(injectionOption.part());
    std::optional<InjectionOption> old;
    if (slot) old = slot->injectionOption;
    std::vector<DetailedPartInfo*> records = GetDetailedPartInfos(injectionOption, true);
    // Without records for this part the slot and the shown meshes stay as they were, although a
    // resting ragdoll has already been woken.
    if (records.empty()) return;
    if (evolve) {
        // `first` is false here, so the part's blend shape is also reset to 0; the plain change
        // below passes true and leaves it untouched.
        for (DetailedPartInfo* record : records) record->EnableDisableParts(true, true, false, false);
        std::vector<GameObject*> newObjects = ObjectsOf(records);
        std::vector<GameObject*> oldObjects =
            old ? ObjectsOf(GetDetailedPartInfos(*old, true)) : std::vector<GameObject*>{};
        // The set-up check makes every version of a piece as many meshes as the others, so the
        // lists pair one to one; the same object on both sides has nothing to blend.
        for (size_t i = 0; i < oldObjects.size() && i < newObjects.size(); ++i)
            if (oldObjects[i] != newObjects[i]) Convert(*oldObjects[i], *newObjects[i], transformationDuration, true);
    } else {
        for (DetailedPartInfo* record : records) record->EnableDisableParts(true, true, true, false);
    }
    UpdateCurrentPart(injectionOption);
}

void Mutant::UpdateCurrentPart(InjectionOption injectionOption) {
    PartInfo info(injectionOption);
    std::optional<PartInfo>& slot = SlotOf(injectionOption.part());
    // The old records are looked up through the slot, so this must come before the new option
    // overwrites it. The new option should name another animal: with the same one, the records
    // just shown would be hidden again after the delay.
    if (slot) DisablePart(GetDetailedPartInfos(slot->injectionOption, true));
    slot.emplace(info);
    UpdatePartInfoList();
}

// Hides the given records after transformationDuration plus disableOldPartsAfter, so the old
// meshes outlast the blend. With 1 s and 0.5 s they vanish 1.5 s after the call.
void Mutant::DisablePart(std::vector<DetailedPartInfo*> records) {
    if (records.empty()) return;
    // The records live in the animal components under this object: a hide whose mutant is gone is dropped.
    Weak<Mutant> self(this);
    // Copied now because the outer callback runs without testing `self`, and so must not read a
    // member.
    float second = disableOldPartsAfter;
    Tweens::DelayedCall(transformationDuration, [self, second, records] {
        Tweens::DelayedCall(second, [self, records] {
            if (!self) return;
            for (DetailedPartInfo* record : records) record->EnableDisableParts(false, true, false, false);
        });
    });
}

// Starts a mesh blend between two objects, activating both first. Without `addHandlers` the
// converter gets no shape or material handler, just its blend time.
void Mutant::Convert(GameObject& from, GameObject& to, float blendDuration, bool addHandlers) {
    from.SetActive(true);
    to.SetActive(true);
    MeshBlendConverter& converter = MeshBlendConverter::Begin(from, to);
    converter.SetBlendTime(blendDuration);
    if (!addHandlers) return;
    converter.AddHandler<ShapePressHandler>();
    // Stays null when the target has no skinned mesh; the cross-fade handler is added all the same
    // and receives that null.
    std::shared_ptr<const Image> skin;
    if (auto* skinned = to.GetComponentInChildren<SkinnedMeshRenderer>(true))
        skin = skinned->GetMaterial().GetTexture("_BaseMap");
    converter.AddHandler<MaterialCrossFadeHandler>(skin);
}

// Cuts every piece of a part, both sides where there are two. The isCut flag makes a two-mesh
// piece lose only its down part.
void Mutant::CutPartInfo(Parts part) {
    for (BoneRigidInfo* bone : GetBoneRigidInfos(part)) {
        // The lookup throws if no slot shows this piece, and it runs before Cut, so a failure
        // leaves this bone unmarked.
        GetDetailedPartInfo(*bone).EnableDisableParts(false, true, false, true);
        bone->Cut(true);
    }
}

BoneRigidInfo& Mutant::GetBoneRigidInfo(const DetailedPartInfo& record) {
    for (BoneRigidInfo& bone : boneRigidInfos)
        if (bone.IsSamePartNDirection(record)) return bone;
    throw DataError(gameObject().Name(), "Mutant.boneRigidInfos",
                    "has no record of the " + PieceName(record.part, record.partDirection));
}

std::vector<BoneRigidInfo*> Mutant::GetBoneRigidInfos(Parts part) {
    std::vector<BoneRigidInfo*> bones;
    for (BoneRigidInfo& bone : boneRigidInfos)
        if (bone.part == part) bones.push_back(&bone);
    return bones;
}

// Finds the mesh record now shown for a bone: the slot gives the animal, and that animal's records
// are searched for the bone's part and side. Other animals' versions are not considered.
DetailedPartInfo& Mutant::GetDetailedPartInfo(const BoneRigidInfo& bone) {
    for (const PartInfo& slot : _partInfosList) {
        if (slot.injectionOption.part() != bone.part) continue;
        for (DetailedPartInfo& record : AnimalOf(slot.injectionOption.mutantAnimal()).detailedPartInfos)
            if (record.IsSamePartNDirection(bone)) return record;
        break;
    }
    throw DataError(gameObject().Name(), "Mutant.GetDetailedPartInfo",
                    "no body slot shows a record of the " + PieceName(bone.part, bone.partDirection));
}

// The hips stand for the whole ragdoll. During ToFinalFight's jump they alone are kinematic, so
// this reads false while the limbs are still simulated.
bool Mutant::RagdollActiveness() const { return _hips && !_hips->IsKinematic(); }

// Switches all bodies between simulated and kinematic. It also clears the bed and rest state, so a
// caller that wants the ragdoll to count as on the bed must set `_onBed` afterwards.
void Mutant::SetRagdollActiveness(bool value) {
    _onBed = false;
    _resting = false;
    _stillFor = 0.0f;
    for (RigidBody* body : _ragdollRigidBodies) {
        body->SetCollisionDetectionMode(value ? CollisionDetectionMode::ContinuousSpeculative
                                              : CollisionDetectionMode::Discrete);
        body->SetKinematic(!value);
    }
}

Vector3 Mutant::CenterOfMass() const { return RigidBodyUtilities::GetRBSCenterOfMass(_ragdollRigidBodies); }

// Clears linear velocity only; any spin goes on.
void Mutant::KillVelocity() {
    for (RigidBody* body : _ragdollRigidBodies) body->SetVelocity(Vector3(0.0f));
}

// Turns the root and the hips back to the rotations recorded in Start, which must have run.
void Mutant::ResetRotations(float duration) {
    Tweens::LocalRotate(transform(), _startRot, duration, RotateMode::Fast);
    Tweens::LocalRotate(_hips->transform(), _hipsStartRot, duration, RotateMode::Fast);
}

void Mutant::HoldForToss(float duration) {
    // `_resting` has to be cleared as well: if it stayed set, a ChangePart in mid-toss would call
    // Wake and let the bodies go limp while the tweens are moving them.
    _onBed = false;
    _resting = false;
    _stillFor = 0.0f;
    // Swept through the gates and obstacles it flies past.
    for (RigidBody* body : _ragdollRigidBodies) {
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        body->SetKinematic(true);
    }
    ResetRotations(duration);
    // The hips follow the toss's jump and turn with ResetRotations; the rest straighten here.
    for (size_t i = 0; i < _bones.size() && i < _bonesStartPositions.size(); ++i) {
        if (_bones[i] == &_hips->transform()) continue;
        Tweens::LocalMove(*_bones[i], _bonesStartPositions[i], duration);
        Tweens::LocalRotate(*_bones[i], _bonesStartRotations[i], duration, RotateMode::Fast);
    }
}

// Ends HoldForToss: the bodies are simulated again and `_onBed` lets RestOnceStill count.
// Velocities are cleared after the switch so that the toss's motion does not carry on into the
// ragdoll.
void Mutant::ReleaseOnBed() {
    _onBed = true;
    for (RigidBody* body : _ragdollRigidBodies) body->SetKinematic(false);
    KillVelocity();
}

// Freezes the ragdoll once it has lain still for stillBeforeRest seconds without a break. If that
// were 1 s with frames of 0.25 s, the fourth still frame in a row would bring the rest.
void Mutant::RestOnceStill(float deltaTime) {
    // Off the bed, already resting or not simulated: the timer returns to zero, so a later wait
    // starts from the beginning.
    if (!_onBed || _resting || !RagdollActiveness()) {
        _stillFor = 0.0f;
        return;
    }
    // Every body must be below both limits; one moving or turning limb sets the timer back to
    // zero.
    bool still = true;
    for (const RigidBody* body : _ragdollRigidBodies)
        still = still && glm::length(body->Velocity()) < stillSpeed && glm::length(body->AngularVelocity()) < stillTurn;
    _stillFor = still ? _stillFor + deltaTime : 0.0f;
    if (_stillFor < stillBeforeRest) return;
    _resting = true;
    for (RigidBody* body : _ragdollRigidBodies) {
        body->SetKinematic(true);
        body->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
    }
}

// Undoes RestOnceStill. If the ragdoll is not resting, only the timer restarts, so bodies held
// kinematic by a toss or by the settle are left alone.
void Mutant::Wake() {
    _stillFor = 0.0f;
    if (!_resting) return;
    _resting = false;
    // Riding the rig gave each body the rig's motion as its kinematic velocity: it wakes still.
    for (RigidBody* body : _ragdollRigidBodies) {
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        body->SetKinematic(false);
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
    }
}

// The speed belongs to the animator, not to the state, so it also applies to states played later
// until it is set again.
void Mutant::PlayAnim(const std::string& stateName, float speed) {
    _bodyAnimator->speed = speed;
    _bodyAnimator->Play(stateName);
}

// Tests the mutant first and the run last. An animal already in the slot, or a part with no piece
// left uncut, gives false before the run is needed; a missing run throws only after those tests
// pass.
bool Mutant::CanInject(InjectionOption option) const {
    const PartInfo* slot = nullptr;
    for (const PartInfo& p : _partInfosList)
        if (p.injectionOption.part() == option.part()) {
            slot = &p;
            break;
        }
    if (!slot)
        throw engine::DataError(gameObject().Name(), "Mutant._partInfosList",
                                "holds no slot for " + std::string(engine::EnumName(option.part())));
    if (slot->injectionOption.mutantAnimal() == option.mutantAnimal()) return false;
    bool whole = false;
    // One uncut piece is enough: with the left one of a pair cut and the right one whole, the part
    // can still be injected.
    for (const BoneRigidInfo& bone : boneRigidInfos) whole |= bone.part == option.part() && !bone.IsCut();
    if (!whole) return false;
    // The run's side of the answer: no other injection, and past the early part of a throw.
    const Shuffler* run = Shuffler::Instance.Get();
    if (!run) throw engine::DataError(gameObject().Name(), "Mutant.CanInject", "there is no run to ask");
    if (run->mutantStatus == Shuffler::MutantStatus::Injecting) return false;
    return run->ShuffleTweenLetsInject();
}

// True if at least one shown part has no cut piece. This is stricter than CanInject: one lost leg
// marks the legs as cut, and the mutant can fight only if its head or arms are whole. With no
// slots filled the answer is false.
bool Mutant::CanFight() const {
    for (const PartInfo& slot : _partInfosList) {
        bool cut = false;
        for (const BoneRigidInfo& bone : boneRigidInfos)
            cut |= bone.part == slot.injectionOption.part() && bone.IsCut();
        if (!cut) return true;
    }
    return false;
}

::MutantFightHelper* Mutant::MutantFightHelper() const { return GetComponent<::MutantFightHelper>(); }
::MutantCutHelper* Mutant::MutantCutHelper() const { return GetComponent<::MutantCutHelper>(); }

// Frees the ragdoll for the throw and checks the idle pose first, because SettleIntoIdlePose
// dereferences it and indexes it by bone without testing. Entries beyond the number of bones are
// ignored.
void Mutant::ReadyForFinalThrow() {
    if (!boxIdlePosHolder) throw DataError(gameObject().Name(), "Mutant.boxIdlePosHolder", "is not set");
    if (boxIdlePosHolder->_recoveryPositions.size() < _bones.size() ||
        boxIdlePosHolder->_recoveryRotations.size() < _bones.size())
        throw DataError(gameObject().Name(), "Mutant.boxIdlePosHolder",
                        "holds fewer entries than the mutant has bones");
    // A toss or a rest may have left the whole ragdoll riding its nodes.
    Wake();
    // Keeps RestOnceStill from freezing the ragdoll during the throw.
    _onBed = false;
    // Wake does nothing after a toss, since HoldForToss clears `_resting` but leaves the bodies
    // kinematic; this line frees them in that case.
    for (RigidBody* body : _ragdollRigidBodies) body->SetKinematic(false);
}

// Queues the way into the arena: a jump to the landing place, a loose ragdoll for
// timeBeforeToAnim, a settle into the idle pose, then the animator and the callback. With
// durations of 1, 0.5 and 0.5 s the fight starts after 2 s. The callbacks hold the mutant weakly,
// so if it is destroyed meanwhile they do nothing and `callback` is not called.
void Mutant::ToFinalFight(Transform& toTransform, std::function<void()> callback) {
    // From here on the mutant and the camera stay in the arena while the rig rolls to its stop.
    transform().SetParent(nullptr, true);
    if (Camera* camera = Camera::Main()) camera->transform().SetParent(nullptr, true);
    // Kinematic hips can be placed by the jump's update without physics pulling them away.
    _hips->SetKinematic(true);
    // Earlier tweens of the root, such as the turn from ResetRotations, would otherwise compete
    // with the jump.
    Tweens::Kill(transform(), false);
    int cutLegs = 0;
    for (const BoneRigidInfo& bone : boneRigidInfos) cutLegs += bone.part == Parts::Legs && bone.IsCut();
    // Needs both legs gone; a mutant with one leg left stands at the normal height.
    const bool noLegs = cutLegs == 2;
    // Read once, so a later move of `toTransform` is not followed. The jump ends here, and
    // noLegsYOffset comes in only with the settle that follows.
    const Vector3 landing = toTransform.Position();
    Vector3 standing = landing;
    if (noLegs) standing.y += noLegsYOffset;
    const Vector3 standingRot = QuaternionExtensions::ClampEuler(toTransform.Rotation());

    Weak<Mutant> self(this);
    Sequence jump = Tweens::Jump(transform(), landing, toFinalJumpPower, 1, toFinalDuration);
    // Each step puts the hips at the root's position, while the other bodies, freed by
    // ReadyForFinalThrow, trail after them on their joints.
    jump.OnUpdate([self] {
        if (Mutant* m = self.Get()) m->_hips->SetPosition(m->transform().Position());
    });
    Sequence seq = Tweens::NewSequence();
    seq.Append(jump);
    if (CameraManager::Instance) seq.Join(CameraManager::Move(CameraManager::Positions::Fight, toFinalDuration));
    seq.AppendCallback([self] {
        Mutant* m = self.Get();
        if (!m) return;
        m->KillVelocity();
        m->_hips->SetKinematic(false);
    });
    seq.AppendInterval(timeBeforeToAnim);
    seq.AppendCallback([self] {
        if (Mutant* m = self.Get()) m->SettleIntoIdlePose();
    });
    // The root's move and turn share duration and ease with the bone tweens started in the
    // callback just before, so body and limbs reach the pose together.
    seq.Append(TweenExtensions::SetEase(Tweens::Move(transform(), standing, toAnimDuration), toFinalEase));
    seq.Join(TweenExtensions::SetEase(Tweens::Rotate(transform(), standingRot, toAnimDuration, RotateMode::Fast),
                                      toFinalEase));
    seq.AppendCallback([self, callback] {
        Mutant* m = self.Get();
        if (!m) return;
        // Enabled only once the bones have arrived, since it takes over writing them. Starting at
        // animNormalizedTime matches the pose they were eased into, so nothing jumps.
        m->_bodyAnimator->SetEnabled(true);
        m->_bodyAnimator->Play("Idle", 0, m->boxIdlePosHolder->animNormalizedTime);
        if (callback) callback();
    });
}

// Eases each bone from wherever the ragdoll left it to the pose entry with the same index.
// ReadyForFinalThrow must have confirmed that there are enough entries.
void Mutant::SettleIntoIdlePose() {
    // Comes before the tweens: simulated bodies would pull the bones away from them.
    SetRagdollActiveness(false);
    const IdleAnimPosHolder& pose = *boxIdlePosHolder;
    for (size_t i = 0; i < _bones.size(); ++i) {
        TweenExtensions::SetEase(Tweens::LocalMove(*_bones[i], pose._recoveryPositions[i], toAnimDuration),
                                 toFinalEase);
        TweenExtensions::SetEase(
            Tweens::LocalRotate(*_bones[i], pose._recoveryRotations[i], toAnimDuration, RotateMode::Fast), toFinalEase);
    }
}
