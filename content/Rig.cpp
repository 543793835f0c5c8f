#include "content/Rig.h"

#include <algorithm>
#include <utility>

#include "content/EffectLooks.h"
#include "content/MutantTemplates.h"
#include "content/PropLooks.h"
#include "content/Ragdoll.h"
#include "engine/core/Core.h"
#include "engine/core/DataError.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/Path.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/camera/TallScreenTilt.h"
#include "game/flow/GameplayConstants.h"
#include "game/mutant/Mutant.h"
#include "game/run/Bed.h"
#include "game/run/Shuffler.h"

using namespace engine;

namespace content {

namespace {

// The rig's cruising speed, world units a second: the first level's road takes about twelve seconds,
// with time to see each gate coming and to tap across.
constexpr float cruisingSpeed = 5.0f;

// One thrower over the lane at `x`, bending towards the other one by `bendShape`, with its landing
// point as a direct child of the rig (the mutant and the camera share that frame).
Bed* Thrower(Transform* rig, const char* name, float x, int bendShape) {
    GameObject* holder = GameObject::Create(name, rig);
    holder->transform().SetLocalPosition({x, 0.0f, 0.0f});
    Transform* node = PropLooks::Thrower(&holder->transform());
    auto* bed = node->gameObject().AddComponent<Bed>();
    bed->throwDirectionBlendIndex = bendShape;
    bed->finalThrowEase = EaseSelection(Ease::OutBack);
    bed->colliderBedMesh =
        holder->transform().FindDeep("Bed Collider")->gameObject().GetComponent<SkinnedMeshRenderer>();
    GameObject* target = GameObject::Create(std::string(name) + " Target", rig);
    target->transform().SetPosition(node->FindDeep("Target")->Position());
    bed->myTarget = &target->transform();
    return bed;
}

// Turns each arm from the bind pose's T down towards the feet, so the hands lie on the bed.
void LowerArms(Transform& mutant) {
    constexpr float degreesDown = 60.0f;
    const Vector3 towardsFeet = -mutant.Up();
    for (auto [arm, foreArm] : {std::pair{3, 4}, std::pair{5, 6}}) {
        Transform* upper = mutant.FindDeep(Ragdoll::BoneNames[arm]);
        Transform* lower = mutant.FindDeep(Ragdoll::BoneNames[foreArm]);
        if (!upper || !lower) throw DataError(mutant.gameObject().Name(), Ragdoll::BoneNames[arm], "is missing");
        const Vector3 along = glm::normalize(lower->Position() - upper->Position());
        const Vector3 axis = glm::normalize(glm::cross(along, towardsFeet));
        upper->SetRotation(glm::angleAxis(glm::radians(degreesDown), axis) * upper->Rotation());
    }
}

} // namespace

Rig BuildRig(Transform* camera, BezierPath* path) {
    GameObject* rig = GameObject::Create("Rig");
    auto* follower = rig->AddComponent<PathFollower>();
    follower->path = path;
    follower->speed = cruisingSpeed;
    follower->SetEnabled(false);

    // Index 1 is "Bend Left", 2 "Bend Right": each bed leans over to the other.
    Bed* left = Thrower(&rig->transform(), "Left Thrower", -GameplayConstants::pathXOffset, 2);
    Bed* right = Thrower(&rig->transform(), "Right Thrower", GameplayConstants::pathXOffset, 1);

    GameObject* mutant = Instantiate(MutantTemplate(), &rig->transform());
    // On its back along the bed, head towards the road ahead on the bed's far half and its hips on
    // the landing point, the arms turned down beside the body: every toss turns it back to this pose
    // (Mutant::HoldForToss), so it lands face-up and within the bed, its front to the camera above.
    mutant->transform().SetLocalEulerAngles({-90.0f, 180.0f, 0.0f});
    mutant->transform().SetLocalPosition(left->myTarget->LocalPosition() + mutant->transform().Up() * -0.5f);
    LowerArms(mutant->transform());

    // High behind the beds, looking down on them: both beds whole with the widest arms on them, the
    // mutant's whole arc, and the road ahead up to the next gates; as near as that allows, so that
    // the body lying on its bed stands a sixth of the screen tall.
    // On a taller phone it swings up around the beds' line, nearer overhead, and looks back up part
    // of the way: the body stands taller there, the road ahead still shows, and the beds come lower.
    Transform* mount = &GameObject::Create("Camera Mount", &rig->transform())->transform();
    camera->SetParent(mount, false);
    camera->SetLocalPosition({0.0f, 4.2f, -2.8f});
    camera->LookAt(rig->transform().TransformPoint({0.0f, 0.2f, 3.2f}));
    auto* tilt = mount->gameObject().AddComponent<TallScreenTilt>();
    tilt->camera = camera;
    // Between the beds, level with the landing points and under the middle of a body lying there.
    tilt->pivot = left->myTarget->LocalPosition() * Vector3(0.0f, 1.0f, 1.0f) + Vector3(0.0f, 0.0f, 0.3f);
    tilt->swingPerDegree = 1.7f;
    tilt->lookUpPerDegree = 1.0f;

    // Whatever fades near the camera fades in front of the mutant too, so that it stays in sight, and
    // the bursts at its wounds are drawn beneath its body.
    if (RenderModule* render = RenderModule::Current()) {
        render->SetSightFocus(&mutant->transform().FindDeep(Ragdoll::BoneNames[0])->gameObject(), 1.2f);
        render->SetForeground(mutant);
    }
    // Its body is drawn a hand's breadth nearer in depth, so that where the bed bends up into it at a
    // toss, or it sinks into what it lies on, it still shows whole.
    for (Renderer* r : mutant->GetComponentsInChildren<Renderer>(true)) r->depthPull = 0.1f;

    GameObject* smoke = Instantiate(EffectLooks::Template("LandingSmokeVFX"), &rig->transform());
    auto* smokeVFX = smoke->GetComponent<ParticleSystem>();
    // Played again at every landing, so it must stay on when a puff is over.
    smokeVFX->stopAction = ParticleStopAction::None;
    // A see-through puff: the landing shows, and so does the mutant in it as its part changes.
    smokeVFX->startColor.a = std::min(smokeVFX->startColor.a, 0.45f);

    auto* shuffler = rig->AddComponent<Shuffler>();
    shuffler->mutantStartStatus = Shuffler::MutantStatus::LeftThrower;
    shuffler->leftBed = left;
    shuffler->rightBed = right;
    // Short enough that the answer to a tap is felt at once, long enough to follow the arc.
    shuffler->shuffleDuration = 0.42f;
    shuffler->shuffleJumpPower = 0.9f;
    shuffler->shuffleEase = EaseSelection(Ease::Linear);
    shuffler->smokeVFX = smokeVFX;
    shuffler->slowDownToPercent = 0.4f;
    shuffler->waitBeforeCamReturn = 0.6f;
    // In on the thrower from above and behind, at the pitch the camera keeps: the body on its bed, arms
    // and all, in the middle of the screen as the part changes.
    shuffler->offsetFromTarget = {0.0f, 2.0f, -2.4f};
    return {shuffler, mutant->GetComponent<Mutant>()};
}

} // namespace content
