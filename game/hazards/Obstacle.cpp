/*
 * Carries a contact from the trigger to the cut. Awake refuses an obstacle that contacts could not
 * reach, OnTriggerEnter filters them, and CutPlayer asks the mutant's helper for the cut and then
 * shows it. Two flags hold the state: _collided closes the contact rule after a successful cut,
 * and _passedBy lets the whoosh sound once.
 */
#include "game/hazards/Obstacle.h"

#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/hazards/CollisionSender.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/Shuffler.h"
#include "game/runtime/CollisionMsgReceiver.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/ParticleUtilities.h"

namespace {

bool HasTrigger(const engine::GameObject& go) {
    for (engine::Collider* c : go.GetComponents<engine::Collider>())
        if (c->IsTrigger()) return true;
    return false;
}

// Whether a trigger volume below `node` passes its contacts up through a CollisionSender.
bool HasSenderTrigger(const engine::Transform& node) {
    // Searches the whole subtree, depth first. Sender and trigger must sit on the same object: a
    // sender whose trigger is on a child of its own does not count.
    for (engine::Transform* child : node.Children()) {
        const engine::GameObject& go = child->gameObject();
        if (go.GetComponent<CollisionSender>() && HasTrigger(go)) return true;
        if (HasSenderTrigger(*child)) return true;
    }
    return false;
}

} // namespace

void Obstacle::Awake() {
    const engine::GameObject& go = gameObject();
    if (HasTrigger(go) || go.GetComponent<CollisionMsgReceiver>() || HasSenderTrigger(transform())) return;
    throw engine::DataError(go.Name(), "Obstacle.trigger",
                            "no trigger volume reaches this obstacle (none on its object, none on a child with a "
                            "CollisionSender)");
}

void Obstacle::Update() {
    if (_passedBy) return;
    // Without a run or a mutant nothing is marked, so the next frame tries again.
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* player = run ? run->PlayerMutant() : nullptr;
    if (!player) return;
    // Along the ground only: a pendulum's pivot hangs high above the body it swings at.
    engine::Vector3 apart = player->CenterOfMass() - transform().Position();
    apart.y = 0.0f;
    // The limit itself counts as near: a mutant 2 m ahead and 1.5 m aside is 2.5 m away, which
    // sounds the whoosh at the default distance.
    if (glm::length(apart) > passByDistance) return;
    _passedBy = true;
    GameSound::Play("swing");
}

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    Mutant* mutant = other.gameObject().GetComponentInParent<Mutant>();
    // The _collided test stands here and not in CutPlayer, so a subclass that calls CutPlayer
    // directly can cut again.
    if (!mutant || _collided || dynamic_cast<EnemyMutant*>(mutant)) return;
    CutPlayer(other, *mutant);
}

void Obstacle::CutPlayer(engine::Collider& other, Mutant& mutant) {
    engine::GameObject& hitObject = other.gameObject();
    // The touched piece's own collider, as the cut helper keys pieces by their colliders' objects.
    engine::Collider* collider = hitObject.GetComponent<engine::Collider>();
    if (!collider) collider = &other;
    // Measured from the obstacle's origin, so this is the piece's nearest point to the pivot, not
    // necessarily where the two touched.
    engine::Vector3 hitPos = collider->ClosestPoint(transform().Position());
    MutantCutHelper* helper = mutant.MutantCutHelper();
    if (!helper)
        throw engine::DataError(mutant.gameObject().Name(), "Mutant.MutantCutHelper",
                                "the mutant has no MutantCutHelper");
    // A refused cut leaves _collided false, so a later contact can still cut.
    if (!helper->CutPart(hitPos, hitObject)) return;
    _collided = true;
    // Read only after CutPart has succeeded, and the text is built only while a trace is
    // installed.
    if (GameTrace::Installed() && helper->LastChanged()) {
        const BoneRigidInfo& piece = *helper->LastChanged();
        GameTrace::Write("cut", std::string(engine::EnumName(piece.part)) + " " +
                                    std::string(engine::EnumName(piece.partDirection)) + " " +
                                    std::string(engine::EnumName(kind)));
    }
    GameSound::Play("cut");
    GameSound::Vibrate(cutVibrationMs);
    engine::ParticleSystem& effect = VornTemplate::Utils::ParticleUtilities::PlayParticle(
        cutVFXPoolerName, hitObject.transform(), std::nullopt, engine::Vector3(cutVFXScaleMultiplier), false,
        "Obstacle.cutVFXPoolerName");
    effect.transform().SetRotation(engine::EulerToQuaternion(cutVFXSpawnRot));
}
