#pragma once
// Pointer queries against the interface.
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace VornTemplate::Utils {

class UIUtilities {
public:
    /// The interface objects under the pointer, topmost first (the event system's order of hits).
    static std::vector<engine::GameObject*> GetMousePosUI();
    /// Whether the pointer is over an interface object; with a root, only those at or below it count.
    static bool IsPointerOverUIObject(const engine::Transform* rootTransform = nullptr);
};

} // namespace VornTemplate::Utils
