#pragma once
// A world sprite: a picture drawn in the scene on its node's XY plane (facing -Z), sized by the
// sprite's pixels per unit around its pivot, tinted by `color`. Unlit, blended, seen from both sides.
#include <memory>

#include "engine/core/Sprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    /// The picture drawn; nullptr draws nothing.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    /// The tint, multiplied with the picture (alpha included).
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

    /// Writes the quad that shows `sprite` (its size from pixels per unit, around its pivot) into `quad`.
    static void BuildQuad(const Sprite& sprite, Mesh& quad);

    Bounds GetBounds() const override;
    void CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) override;

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color{1.0f};
    std::shared_ptr<Mesh> _quad;
    std::shared_ptr<Material> _draw;
};

} // namespace engine
