#include "engine/render/WorldText.h"

#include <vector>

#include "engine/core/Transform.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {

WorldText::WorldText()
    : _glyphs(std::make_shared<Mesh>("Text")), _draw(std::make_shared<Material>("Text", Material::Shader::Unlit)) {
    _draw->SetFloat("_ZWrite", 0.0f);
    _draw->SetFloat("_Cull", 0.0f);
    _draw->SetFloat("_Clamp", 1.0f);
    SetMaterials({_draw});
    SetShadowCasting(false);
}

void WorldText::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Rebuild();
}

void WorldText::SetFontSize(float size) {
    _fontSize = size > 0.0f ? size : 0.0f;
    Rebuild();
}

void WorldText::Rebuild() { BuildGlyphs(_text, _fontSize, *_glyphs); }

void WorldText::BuildGlyphs(const std::string& source, float fontSize, Mesh& glyphs) {
    std::vector<char> text(source.begin(), source.end());
    text.push_back('\0');
    // The block font: quads of (x, y, z, rgba8), y downwards, a line 12 units tall.
    struct Vertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    std::vector<Vertex> quads(text.size() * 70 * 4 + 4);
    int count = stb_easy_font_print(0.0f, 0.0f, text.data(), nullptr, quads.data(),
                                    static_cast<int>(quads.size() * sizeof(Vertex)));
    float width = static_cast<float>(stb_easy_font_width(text.data()));
    float height = static_cast<float>(stb_easy_font_height(text.data()));
    float scale = fontSize * 0.1f / 12.0f;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(static_cast<size_t>(count) * 4);
    for (int q = 0; q < count; ++q) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = quads[static_cast<size_t>(q * 4 + k)];
            vertices.emplace_back((v.x - width * 0.5f) * scale, (height * 0.5f - v.y) * scale, 0.0f);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    size_t n = vertices.size();
    glyphs.SetVertices(std::move(vertices));
    glyphs.SetNormals(std::vector<Vector3>(n, Vector3(0, 0, -1)));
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
