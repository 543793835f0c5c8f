/*
 * Finds the interface objects under the pointer and tests whether one of them counts as a hit.
 */
#include "game/runtime/utils/UIUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace VornTemplate::Utils {

std::vector<engine::GameObject*> UIUtilities::GetMousePosUI() {
    engine::Vector3 p = engine::Input::MousePosition();
    engine::Vector2 at(p.x, p.y);
    // The current event system answers when there is one; otherwise the static raycast does.
    if (engine::EventSystem* system = engine::EventSystem::Current()) return system->RaycastAll(at);
    return engine::EventSystem::Raycast(at);
}

bool UIUtilities::IsPointerOverUIObject(const engine::Transform* rootTransform) {
    // Without a root the first hit is enough; with one, hits outside its subtree are passed over.
    for (engine::GameObject* hit : GetMousePosUI())
        if (!rootTransform || hit->transform().IsChildOf(rootTransform)) return true;
    return false;
}

} // namespace VornTemplate::Utils
