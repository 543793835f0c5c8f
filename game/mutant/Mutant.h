#pragma once
// The mutant, the player's and the enemy's alike: gathers its ragdoll and its animals' part records
// at creation, keeps which animal each body part shows, turns a body part into another animal's by a
// mesh blend, answers the lookups between pieces, bone records and part records, and gives the run
// and the fight the small ragdoll controls. The rig is every object whose name contains "mixamorig".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/levels/InjectionOption.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/DetailedPartInfo.h"
#include "game/mutant/IdleAnimPosHolder.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class Animator;
class Collider;
class RigidBody;
class Transform;
} // namespace engine

class MutantAnimal;
class MutantFightHelper;
class MutantCutHelper;

class Mutant : public engine::Component {
public:
    /// What one body slot (head, arms or legs) shows: a part and an animal. The mutant hands out
    /// only const views of its slots, so the option stays as constructed.
    class PartInfo {
    public:
        explicit PartInfo(InjectionOption option) : injectionOption(option) {}
        InjectionOption injectionOption;
    };

    /// The name marker of the rig's bodies, colliders and bones.
    static constexpr const char* RigMarker = "mixamorig";

    // Settings, authored on the mutant object.
    /// Given to every ragdoll collider at creation.
    engine::PhysicsMaterial fractionMat;
    /// Seconds of a transformation's blend, and the first wait before the replaced meshes are hidden.
    float transformationDuration = 0.0f;
    /// One bone record per piece.
    std::vector<BoneRigidInfo> boneRigidInfos;
    /// Seconds of the second wait before the replaced meshes are hidden.
    float disableOldPartsAfter = 0.25f;
    /// Height of the jump into the arena, world units.
    float toFinalJumpPower = 1.0f;
    /// Seconds of the jump into the arena and of the camera move that runs with it.
    float toFinalDuration = 0.75f;
    /// Seconds the mutant lies as a ragdoll after landing in the arena.
    float timeBeforeToAnim = 1.0f;
    /// Seconds of the settle into the idle pose.
    float toAnimDuration = 0.25f;
    /// A ragdoll whose every body moves slower than stillSpeed (units a second) and turns slower than
    /// stillTurn (radians a second) counts as still: on the moving bed its limbs never quite stop
    /// trembling, at up to about half of those.
    float stillSpeed = 0.5f;
    float stillTurn = 5.0f;
    /// Seconds the ragdoll must stay still on its bed before it rests there (RestOnceStill).
    float stillBeforeRest = 0.25f;
    /// Added to the standing point's height when both leg pieces are cut.
    float noLegsYOffset = -0.3f;
    /// Ease of every settle tween.
    EaseSelection toFinalEase{engine::Ease::OutSine};
    /// The idle pose the ragdoll straightens into; required by ToFinalFight.
    std::shared_ptr<const IdleAnimPosHolder> boxIdlePosHolder;

    /// The fight and cut components on the mutant's object, or nullptr.
    ::MutantFightHelper* MutantFightHelper() const;
    ::MutantCutHelper* MutantCutHelper() const;
    /// Every animal component under the mutant, inactive ones included, in hierarchy order.
    const std::vector<MutantAnimal*>& MutantAnimalsList() const { return _mutantAnimalsList; }
    /// The animator on the mutant's object (disabled from creation on: the mutant starts as a ragdoll).
    engine::Animator* BodyAnimator() const { return _bodyAnimator; }
    /// The first ragdoll body.
    engine::RigidBody* Hips() const { return _hips; }
    /// The ragdoll bodies, in hierarchy order.
    const std::vector<engine::RigidBody*>& RagdollRigidBodies() const { return _ragdollRigidBodies; }
    /// The three slots in the order head, arms, legs (empty before start).
    const std::vector<PartInfo>& PartInfosList() const { return _partInfosList; }

    /// Shows `injectionOption`'s animal on its body part: `evolve` blends from the old meshes over
    /// `transformationDuration`, otherwise it switches at once. Cut pieces are left as they are; an
    /// animal with no uncut record of the part changes nothing.
    void ChangePart(InjectionOption injectionOption, bool evolve);
    /// Whether a gate may inject `option` now: the part shows another animal, one of its pieces is
    /// whole, no other injection runs and no throw's early part is playing. Changes nothing.
    bool CanInject(InjectionOption option) const;
    /// The first bone record of the record's part and side.
    BoneRigidInfo& GetBoneRigidInfo(const DetailedPartInfo& record);
    /// A new list of the bone records of `part`, in authored order.
    std::vector<BoneRigidInfo*> GetBoneRigidInfos(Parts part);
    /// The record the bone's piece shows now: of the slot's current animal, also for a cut bone.
    DetailedPartInfo& GetDetailedPartInfo(const BoneRigidInfo& bone);

    /// Before the final throw (Shuffler::ToFinal): refuses an idle pose too short for the bones and
    /// lets the hips go physical, so the thrower's push moves them.
    void ReadyForFinalThrow();
    /// The move into the arena from the final throw's moment: the mutant jumps towards `toTransform`
    /// (its world placement read now), lies there as a ragdoll for timeBeforeToAnim, then straightens
    /// into the idle pose and the animator runs "Idle"; then `callback` fires, once.
    void ToFinalFight(engine::Transform& toTransform, std::function<void()> callback);
    /// True while at least one body part has no cut piece.
    bool CanFight() const;

    /// Ragdoll physics: true when the first body is not kinematic (a rest on the bed reads false).
    /// Writing switches every body: continuous speculative collision (swept through triggers and,
    /// when a step moves it farther than its own size, against solids) and not kinematic when true,
    /// discrete and kinematic when false.
    bool RagdollActiveness() const;
    void SetRagdollActiveness(bool value);
    /// The mass-weighted mean of the ragdoll bodies' world centres of mass.
    engine::Vector3 CenterOfMass() const;
    /// Stops every ragdoll body's linear motion; their spin stays.
    void KillVelocity();
    /// Turns the mutant's node and the hips back to their start rotations over `duration` seconds
    /// (the short way, the default ease).
    void ResetRotations(float duration);
    /// A toss: every ragdoll body rides its node (kinematic) while the node, the hips and every bone
    /// turn back over `duration` to the pose the mutant started in, so that it comes down on the next
    /// bed in that pose, lying on it and not in it, whatever the last landing left.
    void HoldForToss(float duration);
    /// The landing of a toss: every ragdoll body physical again, at rest.
    void ReleaseOnBed();
    /// Called every frame while the mutant lies on a bed (from the start and from each landing until
    /// a toss or any other ragdoll switch): once the physical ragdoll has been still for
    /// stillBeforeRest, it rests (Resting): every body rides its node, kinematic and with no sweeps, so
    /// the moving bed carries it at no cost; triggers still meet it. `deltaTime` in game seconds.
    void RestOnceStill(float deltaTime);
    /// Whether the ragdoll rests on its bed (RestOnceStill) and has not been woken since.
    bool Resting() const { return _resting; }
    /// The ragdoll physical again after a rest, at the moment something could move it (a toss, an
    /// injection, a cut, a heal); nothing when it does not rest.
    void Wake();
    /// Plays `stateName` on the animator at `speed`, on the default layer from the default time.
    void PlayAnim(const std::string& stateName, float speed);

    void Awake() override;
    void Start() override;

protected:
    /// Hides every other animal's pieces and shows the Human ones (the enemy shows random ones).
    virtual void DisableAllPartsAndSetHuman();
    /// Refills `_partInfosList` from the three slots: head, arms, legs.
    void UpdatePartInfoList();
    /// Hides every piece of `part` as cut, at once, and cuts its bone records.
    void CutPartInfo(Parts part);
    /// The animal component of `animal`; a set-up error when the mutant has none.
    MutantAnimal& AnimalOf(MutantAnimals animal) const;

    std::vector<PartInfo> _partInfosList;

private:
    std::optional<PartInfo>& SlotOf(Parts part);
    void UpdateCurrentPart(InjectionOption injectionOption);
    void Convert(engine::GameObject& from, engine::GameObject& to, float blendDuration, bool addHandlers);
    void DisablePart(std::vector<DetailedPartInfo*> records);
    std::vector<DetailedPartInfo*> GetDetailedPartInfos(InjectionOption option, bool lookForCut);
    /// Refuses authored data the body model cannot work with, naming the object and the setting.
    void CheckAuthoredData() const;
    void SettleIntoIdlePose();

    std::optional<PartInfo> _currentHead, _currentArms, _currentLegs;
    std::vector<MutantAnimal*> _mutantAnimalsList;
    engine::Animator* _bodyAnimator = nullptr;
    engine::RigidBody* _hips = nullptr;
    engine::Vector3 _hipsStartRot{0.0f};
    engine::Vector3 _startRot{0.0f};
    std::vector<engine::RigidBody*> _ragdollRigidBodies;
    std::vector<engine::Collider*> _ragdollColliders;
    std::vector<engine::Transform*> _bones;
    /// On a bed as the run laid it there (from the start and each landing on): what may rest.
    bool _onBed = false;
    bool _resting = false;
    float _stillFor = 0.0f;
    /// Each bone's local placement at the start, index-aligned with _bones.
    std::vector<engine::Vector3> _bonesStartPositions, _bonesStartRotations;
};
