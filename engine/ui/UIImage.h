#pragma once
// An interface image: its node's rectangle filled with a colour, or with a sprite tinted by it.
#include <memory>

#include "engine/core/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class UIImage : public UIGraphic {
public:
    /// The picture; none fills the rectangle with the colour.
    std::shared_ptr<const Sprite> sprite;
    /// Keeps the sprite's aspect inside the rectangle.
    bool preserveAspect = false;
    /// Corner rounding in canvas units for colour-only images (0: square).
    float cornerRadius = 0.0f;
};

} // namespace engine
