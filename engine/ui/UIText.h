#pragma once
// An interface text: a string laid out in its node's rectangle with a font size, alignment and
// colour, and a material whose underlay (a soft shadow) and outline colours can be set by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UINode.h"

namespace engine {

/// The font material of a text: face, outline and underlay, with colours by property name.
struct TextMaterial {
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Outline thickness as a fraction of the font size (0..0.2).
    float outlineWidth = 0.0f;
    Color underlayColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Underlay offset as a fraction of the font size (x right, y up).
    Vector2 underlayOffset{0.04f, -0.06f};
    /// Underlay blur as a fraction of the font size.
    float underlaySoftness = 0.05f;

    /// Colours by name: "_OutlineColor", "_UnderlayColor". False for an unknown name.
    bool SetColor(const std::string& name, Color c);
    Color GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const { return name == "_OutlineColor" || name == "_UnderlayColor"; }
};

class UIText : public UIGraphic {
public:
    UIText() { raycastTarget = false; }

    std::string text;
    /// Line height in canvas units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    /// Break lines at spaces to fit the rectangle's width.
    bool wrap = true;
    /// The font; none uses the bundled one.
    std::shared_ptr<const Font> font;
    TextMaterial material;

    /// The font in use.
    const Font& GetFont() const;
    /// Lays the text out in `area` (local canvas units); also gives the text's size. The layout is kept
    /// until the string, size, alignment, wrap, font or area changes, so a steady text costs a compare.
    const std::vector<GlyphQuad>& Layout(const Rect& area, Vector2* extent = nullptr) const;

private:
    struct CachedLayout {
        std::string text;
        float fontSize = -1.0f;
        TextAlignment alignment = TextAlignment::Center;
        bool wrap = false;
        const Font* font = nullptr;
        Rect area;
        std::vector<GlyphQuad> quads;
        Vector2 extent{0.0f};
    };
    mutable CachedLayout _layout;
};

} // namespace engine
