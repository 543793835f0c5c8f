#include "content/CameraPlaces.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"

using namespace engine;

namespace content {

Transform* AddCameraManager(Transform* camera) {
    auto* manager = camera->gameObject().AddComponent<CameraManager>();
    // Quick enough to keep the run moving, soft at both ends so the picture never jerks.
    manager->defaultDuration = 0.5f;
    manager->defaultEase = EaseSelection(Ease::InOutSine);

    GameObject* start = GameObject::Create("CamStartPos", camera->Parent());
    start->transform().SetLocalPosition(camera->LocalPosition());
    start->transform().SetLocalRotation(camera->LocalRotation());

    // The arena sets where the fight is seen from, and through which lens.
    GameObject* fight = GameObject::Create("CamFightPos", camera->Parent());
    fight->transform().SetLocalPosition({0.0f, 4.2f, -5.5f});
    fight->transform().LookAt(fight->transform().Position() + Vector3(0.0f, -0.45f, 1.0f));

    const Camera* lens = camera->gameObject().GetComponent<Camera>();
    manager->posInfos = {{CameraManager::Positions::Start, &start->transform(), lens ? lens->fieldOfView : 0.0f},
                         {CameraManager::Positions::Fight, &fight->transform()}};
    return &fight->transform();
}

} // namespace content
