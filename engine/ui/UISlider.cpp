/*
 * Clamps the value and writes it to the fill node's right anchor, if one is set.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>

namespace engine {

void UISlider::SetValue(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    if (UINode* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = _value;
    }
}

} // namespace engine
