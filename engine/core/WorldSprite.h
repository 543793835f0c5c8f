#pragma once
// A picture in the 3D scene: a sprite on the object's XY plane, sized by its pixels per unit and the
// object's scale, tinted with a colour. It holds what the renderer's sprite renderer draws; the same
// calls, so a holder of one reads like the other.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sprite.h"

namespace engine {

class WorldSprite : public Component {
public:
    /// The picture; none shows nothing.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    /// Tint (r, g, b, a in 0..1), multiplied with the picture's pixels.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color{1.0f};
};

} // namespace engine
