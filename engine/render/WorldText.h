#pragma once
// A world text: a line (or lines) of text drawn in the scene on its node's XY plane, centred on the
// node, readable from -Z, in the bundled font's distance-field glyphs, tinted by `color`. Unlit and blended.
// `fontSize` 10 makes a line one world unit tall.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class WorldText : public Renderer {
public:
    WorldText();

    /// The text shown (UTF-8, Latin-1 glyphs; "\n" starts a new line).
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    /// The tint, RGBA in 0..1.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Ten times a line's height in world units, >= 0.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);

    /// Writes the glyphs of `text` at `fontSize`, centred on the origin, into `glyphs`.
    static void BuildGlyphs(const std::string& text, float fontSize, Mesh& glyphs);

    Bounds GetBounds() const override;
    void CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) override;

private:
    void Rebuild();

    std::string _text;
    Color _color{1.0f};
    float _fontSize = 10.0f;
    std::shared_ptr<Mesh> _glyphs;
    std::shared_ptr<Material> _draw;
};

} // namespace engine
