/*
 * Turns mouse button 0 into presses and clicks on interface buttons, and lists the objects under a
 * screen point. Update calls ButtonAt on press and again on release, and ButtonAt judges only the
 * front of the topmost-first list from Raycast. The system enabled last is the current one, and
 * `_pressed` carries the button from press to release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

namespace {
// Weak: an engine torn down without lifecycle steps must not leave it dangling.
Weak<EventSystem> g_current;
} // namespace

EventSystem* EventSystem::Current() { return g_current.Get(); }
void EventSystem::OnEnable() { g_current = this; }
void EventSystem::OnDisable() {
    // If another system was enabled later, disabling this one must leave that one current.
    if (g_current.Get() == this) g_current.Reset();
}

std::vector<GameObject*> EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<GameObject*> hits;
    std::vector<Canvas*> canvases = Canvas::All();
    for (Canvas* canvas : canvases) {
        for (UIGraphic* g : canvas->gameObject().GetComponentsInChildren<UIGraphic>()) {
            if (!g->raycastTarget || !g->Enabled()) continue;
            UINode* node = g->gameObject().GetComponent<UINode>();
            if (node && node->ScreenRect().Contains(screenPoint)) hits.push_back(&g->gameObject());
        }
    }
    std::reverse(hits.begin(), hits.end()); // drawn last is on top
    return hits;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const { return Raycast(screenPoint); }

UIButton* EventSystem::ButtonAt(Vector2 screenPoint) const {
    std::vector<GameObject*> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // The topmost hit takes the pointer; its nearest button (itself or an ancestor) answers.
    UIButton* b = hits.front()->GetComponentInParent<UIButton>();
    // A topmost graphic without a usable button blocks those beneath it; the search does not go
    // deeper.
    return b && b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
}

void EventSystem::Update() {
    Vector3 p = Input::MousePosition();
    Vector2 at(p.x, p.y);
    if (Input::GetMouseButtonDown(0)) {
        _pressed = ButtonAt(at);
        if (UIButton* b = _pressed.Get()) b->PointerDown();
    }
    if (Input::GetMouseButtonUp(0)) {
        UIButton* pressed = _pressed.Get();
        _pressed.Reset();
        // Pressing A and releasing over B sends A its PointerUp but clicks neither.
        if (pressed) {
            pressed->PointerUp();
            if (ButtonAt(at) == pressed) pressed->Click();
        }
    }
}

} // namespace engine
