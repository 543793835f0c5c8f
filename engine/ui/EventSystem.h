#pragma once
// The interface's event system: every frame it turns the pointer into button presses and clicks,
// and it answers pointer raycasts (the interface objects under a screen point, topmost first).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class UIButton;
class GameObject;

class EventSystem : public Component {
public:
    /// The enabled event system of the current scene, or nullptr.
    static EventSystem* Current();

    /// The scene objects of the raycast-target graphics under `screenPoint`, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    /// Raycast without an event system: the same over every canvas of the current scene.
    static std::vector<GameObject*> Raycast(Vector2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    UIButton* ButtonAt(Vector2 screenPoint) const;
    Weak<UIButton> _pressed;
};

} // namespace engine
