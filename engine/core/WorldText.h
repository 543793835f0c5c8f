#pragma once
// A text drawn in the 3D scene on the object's XY plane, centred, tinted with a colour.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class WorldText : public Component {
public:
    /// The text shown, one line.
    std::string text;
    /// Height of a line in world units.
    float fontSize = 0.25f;
    /// Tint (r, g, b, a in 0..1).
    Color color{1.0f};
};

} // namespace engine
