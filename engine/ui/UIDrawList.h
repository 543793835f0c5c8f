#pragma once
// The interface as quads for the renderer: every active image and text of every canvas, in drawing
// order (canvases by sorting order, then hierarchy order), in screen pixels with the origin at the
// bottom-left.
#include <memory>
#include <vector>

#include "engine/core/Image.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIText.h"

namespace engine {

struct UIQuad {
    enum class Kind { Solid, Picture, Glyph };
    Kind kind = Kind::Solid;
    Rect rect;              // screen pixels
    Vector4 uv{0, 0, 1, 1}; // u0, v0 (top), u1, v1 (bottom)
    Color color{1.0f};
    std::shared_ptr<const Image> image; // the sprite's image or the font atlas
    float cornerRadius = 0.0f;          // screen pixels, Solid only
    // Glyphs: the material, and the distance field's spread in screen pixels at this size.
    const TextMaterial* material = nullptr;
    float sdfSpread = 0.0f;
    float fontSize = 0.0f; // screen pixels
};

class UIDrawList {
public:
    /// Gathers the quads of the current scene's canvases into `out` (cleared first).
    static void Build(std::vector<UIQuad>& out);
};

} // namespace engine
