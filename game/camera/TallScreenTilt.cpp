/*
 * Turns the extra field of view of a tall screen into a swing of the mount and a partial
 * counter-turn of the camera, rewriting both only when that extra changes.
 */
#include "game/camera/TallScreenTilt.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void TallScreenTilt::Start() {
    if (!camera) throw engine::DataError(gameObject().Name(), "TallScreenTilt.camera", "is not set");
    _builtRotation = camera->LocalRotation();
}

void TallScreenTilt::LateUpdate() {
    if (!camera || camera->Parent() != &transform()) return;
    const engine::Camera* lens = camera->gameObject().GetComponent<engine::Camera>();
    if (!lens) return;
    const float extra = 0.5f * (lens->DrawnFieldOfView() - lens->fieldOfView);
    if (extra == _applied) return;
    _applied = extra;
    const engine::Vector3 side(1.0f, 0.0f, 0.0f);
    const engine::Quaternion swing = glm::angleAxis(glm::radians(swingPerDegree * extra), side);
    transform().SetLocalRotation(swing);
    // The offset cancels the swing at the pivot: swing * pivot + pivot - swing * pivot gives pivot
    // again, so that point stays put.
    transform().SetLocalPosition(pivot - swing * pivot);
    camera->SetLocalRotation(_builtRotation * glm::angleAxis(glm::radians(-lookUpPerDegree * extra), side));
}
