#include "engine/ui/UIText.h"

#include <algorithm>

namespace engine {

bool TextMaterial::SetColor(const std::string& name, Color c) {
    if (name == "_OutlineColor") outlineColor = c;
    else if (name == "_UnderlayColor") underlayColor = c;
    else return false;
    return true;
}

Color TextMaterial::GetColor(const std::string& name) const {
    if (name == "_OutlineColor") return outlineColor;
    if (name == "_UnderlayColor") return underlayColor;
    return Color(0.0f);
}

const Font& UIText::GetFont() const { return font ? *font : *Font::Default(); }

std::vector<GlyphQuad> UIText::Layout(const Rect& area, Vector2* extent) const {
    const Font& f = GetFont();
    float lineHeight = f.Ascent() - f.Descent();
    float scale = fontSize / std::max(1.0f, lineHeight);
    std::vector<std::uint32_t> cps = DecodeUtf8(text);

    // Break into lines: at newlines, and at spaces when a word would pass the width.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](size_t i) {
        float a = f.Find(cps[i]).advance;
        if (i + 1 < cps.size()) a += f.Kerning(cps[i], cps[i + 1]);
        return a * scale;
    };
    size_t begin = 0;
    float width = 0.0f;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        float a = advanceOf(i);
        if (wrap && width + a > area.size.x && lastSpace != SIZE_MAX && lastSpace > begin) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            width = 0.0f;
            for (size_t k = begin; k < i; ++k) width += advanceOf(k);
            lastSpace = SIZE_MAX;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
    }
    lines.push_back({begin, cps.size(), width});

    float blockHeight = static_cast<float>(lines.size()) * fontSize;
    int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;    // 0 top, 1 middle, 2 bottom
    float top = row == 0 ? area.Max().y : row == 1 ? area.min.y + (area.size.y + blockHeight) * 0.5f : area.min.y + blockHeight;
    float maxWidth = 0.0f;
    std::vector<GlyphQuad> quads;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        maxWidth = std::max(maxWidth, line.width);
        float x = column == 0 ? area.min.x : column == 1 ? area.min.x + (area.size.x - line.width) * 0.5f : area.Max().x - line.width;
        float baseline = top - static_cast<float>(l) * fontSize - f.Ascent() * scale;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f.Find(cps[i]);
            if (g.size.x > 0.0f)
                quads.push_back({Rect{Vector2(x, baseline) + g.offset * scale, g.size * scale}, g.uv});
            x += advanceOf(i);
        }
    }
    if (extent) *extent = Vector2(maxWidth, blockHeight);
    return quads;
}

} // namespace engine
