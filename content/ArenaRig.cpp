#include "content/ArenaRig.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraRigManager.h"

using namespace engine;

namespace content {

namespace {

// How high the enemy's hips, which the rig follows, stand above its standing point.
constexpr float kHipsHeight = 0.5f;

Transform* Need(Transform* arena, const char* name) {
    Transform* t = arena->FindDeep(name);
    if (!t) throw DataError(arena->gameObject().Name(), name, "the arena's camera rig needs this place");
    return t;
}

} // namespace

VirtualCamera* ArenaRig::Build(Transform* arena, Transform* mainCamera, Transform* follow) {
    Transform* place = Need(arena, "Punch Camera");
    Vector3 hips = Need(arena, "Enemy Point")->Position() + Vector3(0.0f, kHipsHeight, 0.0f);
    // Beside the enemy, on the side the cubes show their labels to, and a little behind it: both
    // fighters for the blow, and the road of cubes ahead.
    place->SetPosition(hips + Vector3(-3.0f, 0.7f, -0.4f));
    // The place looks at the enemy's hips, and the first framing is the place itself: the main
    // camera flies to the place, and the rig takes over from there without a jump.
    Vector3 before = place->Position() - hips;
    place->SetRotation(LookRotation(-before));
    // Then back, up and to the side, looking a little ahead of the enemy as it flies off along the
    // road: the cubes' side labels read, and the one it lands on shows below it.
    Vector3 after(-3.4f, 2.2f, -2.6f);
    Vector3 afterAim = Vector3(0.8f, 1.0f, 1.0f) - after;
    GameObject& rig = place->gameObject();

    auto* camera = rig.AddComponent<VirtualCamera>();
    camera->priority = priority;
    camera->fieldOfView = 60.0f;
    camera->SetFollow(follow);
    auto* offset = rig.AddComponent<FollowOffset>();
    // Quick enough to keep the launched enemy in the picture, soft enough that its tumbling does not.
    offset->damping = Vector3(0.35f, 0.5f, 0.35f);
    auto* noise = rig.AddComponent<NoiseChannel>();
    noise->amplitudeGain = 1.0f; // still until a shake lends it a profile

    auto* manager = rig.AddComponent<CameraRigManager>();
    using Offsets = CameraRigManager::Offsets;
    manager->offsetsRotations = {
        {Offsets::BeforePunch, before, QuaternionToEuler(place->Rotation())},
        {Offsets::AfterPunch, after, QuaternionToEuler(LookRotation(afterAim))},
    };
    manager->shakeNoise = NoiseProfile::Load("Noise/Punch Shake");
    manager->shakeFinishEase = EaseSelection(Ease::OutSine);
    manager->shakeFinishDuration = 1.0f;

    auto* driver = mainCamera->gameObject().AddComponent<CameraRigDriver>();
    driver->defaultBlend = {Ease::InOutSine, 0.0f}; // the main camera has flown to the rig: no blend
    driver->SetEnabled(false);
    return camera;
}

} // namespace content
