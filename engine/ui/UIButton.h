#pragma once
// A button: a press and a release on it make a click, which calls its listeners in order. A press
// that slides off before the release does nothing. While pressed it shrinks a little and darkens.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIButton : public Component {
public:
    bool interactable = true;
    /// Scale while held, and the colour multiplier of its image while held.
    float pressedScale = 0.94f;
    Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};

    /// Adds a click listener; listeners run in the order added.
    void AddListener(std::function<void()> onClick) { _onClick.push_back(std::move(onClick)); }
    void RemoveAllListeners() { _onClick.clear(); }
    /// Runs the listeners, as a click does.
    void Click();

    /// The event system's calls.
    void PointerDown();
    void PointerUp();
    bool IsHeld() const { return _held; }
    void OnDisable() override;

private:
    std::vector<std::function<void()>> _onClick;
    bool _held = false;
    Vector3 _restScale{1.0f};
    Color _restColor{1.0f};
};

} // namespace engine
