#pragma once
// The base of what an interface node shows: a colour and whether the pointer raycast sees it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIGraphic : public Component {
public:
    /// Tint (r, g, b, a in 0..1).
    Color color{1.0f};
    /// Whether pointer raycasts hit it.
    bool raycastTarget = true;
};

} // namespace engine
