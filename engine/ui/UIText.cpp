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
    return GetFont().Layout(text, fontSize, area, alignment, wrap, extent);
}

} // namespace engine
