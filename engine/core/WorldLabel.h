#pragma once
// A caption in the 3D scene: a line of text on the object's XY plane, centred, tinted with a colour.
// It holds what the renderer's world text draws; the same calls, so a holder of one reads like the other.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class WorldLabel : public Component {
public:
    /// The text shown.
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Tint (r, g, b, a in 0..1).
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Size of a line: 10 makes it one world unit tall.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : _fontSize; }

private:
    std::string _text;
    Color _color{1.0f};
    float _fontSize = 10.0f;
};

} // namespace engine
