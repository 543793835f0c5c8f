#pragma once
// A slider: a value in 0..1 shown by stretching its fill node from the left.
#include "engine/core/Weak.h"
#include "engine/ui/UINode.h"

namespace engine {

class UISlider : public Component {
public:
    /// The node stretched to the value (anchors x from 0 to value).
    Weak<UINode> fillRect;

    float Value() const { return _value; }
    /// Sets the value, clamped to 0..1, and moves the fill.
    void SetValue(float value);
    void Awake() override { SetValue(_value); }

private:
    float _value = 1.0f;
};

} // namespace engine
