/*
 * Lays out a string as one textured quad per glyph, all in a single mesh, and submits that mesh
 * with a distance-field material. Changes of text or size rebuild the mesh immediately, whereas
 * the tint is only stored and reaches the material when draws are collected. A failure while
 * building is logged and leaves an empty mesh, which the draw step then skips.
 */
#include "engine/render/WorldText.h"

#include <vector>

#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {

WorldText::WorldText()
    : _glyphs(std::make_shared<Mesh>("Text")), _draw(std::make_shared<Material>("Text", Material::Shader::Unlit)) {
    _draw->SetFloat("_ZWrite", 0.0f);
    _draw->SetFloat("_Cull", 0.0f);
    _draw->SetFloat("_Clamp", 1.0f);
    _draw->SetFloat("_DistanceField", 1.0f);
    SetMaterials({_draw});
    SetShadowCasting(false);
}

void WorldText::SetText(std::string text) {
    // Equal text returns early, since a rebuild lays out the whole string again.
    if (text == _text) return;
    _text = std::move(text);
    Rebuild();
}

void WorldText::SetFontSize(float size) {
    // Written so that NaN, which fails the comparison, becomes 0 as negative sizes do.
    _fontSize = size > 0.0f ? size : 0.0f;
    Rebuild();
}

void WorldText::Rebuild() {
    try {
        BuildGlyphs(_text, _fontSize, *_glyphs);
        // Set after the glyphs are built, inside the same try, so a failure to get the font or its
        // atlas also ends in the empty mesh.
        _draw->SetTexture("_BaseMap", Font::Default()->Atlas());
    } catch (const std::exception& e) {
        // Without its font the text shows nothing; the rest of the scene still draws.
        _glyphs->SetVertices({});
        _glyphs->SetTriangles({});
        Log::Write(gameObject().Name() + ": text not drawn: " + e.what());
    }
}

void WorldText::BuildGlyphs(const std::string& text, float fontSize, Mesh& glyphs) {
    const Font& font = *Font::Default();
    // Centred on the origin: an empty area at the origin, centre alignment, a line fontSize / 10 tall.
    std::vector<GlyphQuad> quads = font.Layout(text, fontSize * 0.1f, Rect{}, TextAlignment::Center, false);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    vertices.reserve(quads.size() * 4);
    uv.reserve(quads.size() * 4);
    for (const GlyphQuad& q : quads) {
        // Indices count from the glyph's own first vertex: the second glyph has base 4 and adds 4,
        // 5, 6 and 4, 6, 7.
        auto base = static_cast<std::uint32_t>(vertices.size());
        Vector2 lo = q.rect.min, hi = q.rect.Max();
        // Top-left, top-right, bottom-right, bottom-left: clockwise seen from -Z.
        vertices.insert(vertices.end(),
                        {{lo.x, hi.y, 0.0f}, {hi.x, hi.y, 0.0f}, {hi.x, lo.y, 0.0f}, {lo.x, lo.y, 0.0f}});
        uv.insert(uv.end(), {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    // Counted before the move below empties the vector; the normals must match the vertices in
    // number.
    size_t n = vertices.size();
    glyphs.SetVertices(std::move(vertices));
    glyphs.SetNormals(std::vector<Vector3>(n, Vector3(0, 0, -1)));
    glyphs.SetUV(std::move(uv));
    glyphs.SetTriangles(std::move(indices));
    glyphs.RecalculateBounds();
}

Bounds WorldText::GetBounds() const { return _glyphs->GetBounds().Transformed(transform().LocalToWorldMatrix()); }

void WorldText::CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) {
    if (_glyphs->VertexCount() == 0) return;
    _draw->SetColor(_color);
    AddMeshDraws(frame, *_glyphs, transform().LocalToWorldMatrix(), visible, castsIntoShadows);
}

} // namespace engine
