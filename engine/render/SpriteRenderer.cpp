/*
 * Builds a four-corner mesh for a sprite and submits it with a material that belongs to this
 * renderer alone. Setting a sprite rewrites the mesh and texture at once, so later edits to the
 * sprite's rect or pivot show only after it is set again. The tint takes another path: it is
 * stored, then copied to the material each time draws are collected.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

SpriteRenderer::SpriteRenderer()
    : _quad(std::make_shared<Mesh>("Sprite")), _draw(std::make_shared<Material>("Sprite", Material::Shader::Unlit)) {
    _draw->SetFloat("_ZWrite", 0.0f);
    _draw->SetFloat("_Cull", 0.0f);
    _draw->SetFloat("_Clamp", 1.0f);
    SetMaterials({_draw});
    SetShadowCasting(false);
}

void SpriteRenderer::BuildQuad(const Sprite& sprite, Mesh& quad) {
    Vector2 size = sprite.WorldSize();
    // The pivot is a fraction of the size: pivot (0.5, 0.5) with size (2, 1) gives lo (-1, -0.5)
    // and hi (1, 0.5).
    Vector2 lo = -sprite.pivot * size, hi = lo + size;
    // At least 1, so an empty image cannot cause a division by zero below.
    float w = static_cast<float>(std::max(sprite.image->Width(), 1)),
          h = static_cast<float>(std::max(sprite.image->Height(), 1));
    Vector4 r = sprite.rect;
    // Image rows run from the top, as texture coordinates do.
    float u0 = r.x / w, u1 = (r.x + r.z) / w, v0 = r.y / h, v1 = (r.y + r.w) / h;
    quad.SetVertices({{lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}});
    quad.SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    quad.SetUV({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    quad.RecalculateBounds();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    if (!_sprite || !_sprite->image) return;
    BuildQuad(*_sprite, *_quad);
    _draw->SetTexture("_BaseMap", _sprite->image);
}

Bounds SpriteRenderer::GetBounds() const {
    if (!_sprite) return Bounds(transform().Position(), Vector3(0.0f));
    return _quad->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

void SpriteRenderer::CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) {
    if (!_sprite || !_sprite->image) return;
    _draw->SetColor(_color);
    AddMeshDraws(frame, *_quad, transform().LocalToWorldMatrix(), visible, castsIntoShadows);
}

} // namespace engine
