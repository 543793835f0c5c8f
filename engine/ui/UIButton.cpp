/*
 * Runs the click listeners and swaps a pressed look in and out. The held flag pairs the two
 * halves, so the saved scale and colour are put back once per press.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"

namespace engine {

void UIButton::Click() {
    auto listeners = _onClick; // a listener may reload the scene or change the list
    for (auto& l : listeners) {
        // A listener that throws a standard exception is logged and the rest still run.
        try {
            l();
        } catch (const std::exception& e) {
            Log::Write(gameObject().Name() + ": click handler failed: " + e.what());
        }
    }
}

void UIButton::PointerDown() {
    // A repeated press would save the already shrunken scale as the rest scale.
    if (_held) return;
    _held = true;
    _restScale = transform().LocalScale();
    transform().SetLocalScale(_restScale * pressedScale);
    if (auto* image = gameObject().GetComponent<UIImage>()) {
        _restColor = image->color;
        image->color = _restColor * pressedTint;
    }
}

void UIButton::PointerUp() {
    if (!_held) return;
    _held = false;
    transform().SetLocalScale(_restScale);
    if (auto* image = gameObject().GetComponent<UIImage>()) image->color = _restColor;
}

void UIButton::OnDisable() { PointerUp(); }

} // namespace engine
