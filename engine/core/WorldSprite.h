#pragma once
// A picture drawn in the 3D scene: a sprite on the object's XY plane, sized by its pixels per unit
// and the object's scale, tinted with a colour.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sprite.h"

namespace engine {

class WorldSprite : public Component {
public:
    /// The picture; none draws nothing.
    std::shared_ptr<const Sprite> sprite;
    /// Tint (r, g, b, a in 0..1), multiplied with the picture's pixels.
    Color color{1.0f};
};

} // namespace engine
