/*
 * Maps property names to material colours and keeps the latest glyph layout in a mutable cache, so
 * that drawing an unchanged text does not lay it out again.
 */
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

// The reference points into the cache, so a later call with different inputs overwrites what it
// refers to.
const std::vector<GlyphQuad>& UIText::Layout(const Rect& area, Vector2* extent) const {
    const Font& f = GetFont();
    CachedLayout& c = _layout;
    // The font is compared by address and the string last, after the cheaper checks.
    if (c.font != &f || c.fontSize != fontSize || c.alignment != alignment || c.wrap != wrap ||
        c.area.min != area.min || c.area.size != area.size || c.text != text) {
        c.quads = f.Layout(text, fontSize, area, alignment, wrap, &c.extent);
        c.text = text;
        c.fontSize = fontSize;
        c.alignment = alignment;
        c.wrap = wrap;
        c.font = &f;
        c.area = area;
    }
    if (extent) *extent = c.extent;
    return c.quads;
}

} // namespace engine
