#pragma once
// A font baked into a signed-distance-field atlas (Latin-1), so text stays crisp at any size and can
// carry an outline and an underlay. Metrics are in pixels at the bake size. The atlas and metrics are
// baked from the TrueType file by tools/font-atlas and shipped, so no frame rasterises glyphs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// One laid-out glyph: its quad in the layout's space (y up) and its atlas uv.
struct GlyphQuad {
    Rect rect;
    Vector4 uv{0.0f};
};

class Font {
public:
    struct Glyph {
        Vector4 uv{0.0f};     // u0, v0 (top), u1, v1 (bottom) in the atlas
        Vector2 size{0.0f};   // quad size at the bake size, padding included
        Vector2 offset{0.0f}; // from the pen to the quad's bottom-left, y up
        float advance = 0.0f;
    };

    /// Reads a baked font (NAME.font.json and the atlas NAME.font.png beside it); a DataError names the
    /// file and the field when either is missing or malformed.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file);
    /// The game's bundled font (Fonts/Lato-Black.font.json beside the resources), read once.
    static std::shared_ptr<const Font> Default();

    /// The glyph of a code point, or the glyph of '?' when the font lacks it.
    const Glyph& Find(std::uint32_t codepoint) const;
    /// Extra advance between two code points, pixels at the bake size.
    float Kerning(std::uint32_t a, std::uint32_t b) const;
    /// Lays UTF-8 `text` out in `area` with lines `lineHeight` tall (in the area's units), breaking
    /// at newlines and, with `wrap`, at spaces to fit the width; also gives the text's size.
    std::vector<GlyphQuad> Layout(const std::string& text, float lineHeight, const Rect& area, TextAlignment alignment,
                                  bool wrap, Vector2* extent = nullptr) const;

    float BakeSize() const { return _bakeSize; }
    /// Above and below the baseline (descent negative), and the gap between lines, at the bake size.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    /// The distance field's reach in atlas pixels on each side of an edge.
    float SdfPadding() const { return _padding; }
    const std::shared_ptr<const Image>& Atlas() const { return _atlas; }
    const std::string& Source() const { return _source; }

private:
    // Latin-1 glyphs by code point (size 0 where the font has none); printable ASCII kerning in a
    // table, since layout asks for it on every glyph, and the rarer Latin-1 pairs in a map.
    static constexpr std::uint32_t kGlyphCount = 256;
    static constexpr std::uint32_t kKernFirst = 32, kKernCount = 95;
    std::vector<Glyph> _glyphs = std::vector<Glyph>(kGlyphCount);
    std::vector<bool> _has = std::vector<bool>(kGlyphCount, false);
    std::vector<float> _kerning = std::vector<float>(kKernCount * kKernCount, 0.0f);
    std::unordered_map<std::uint32_t, float> _wideKerning; // (first << 8 | second)
    float _bakeSize = 48.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
    float _padding = 6.0f;
    std::shared_ptr<const Image> _atlas;
    std::string _source;
};

/// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);

} // namespace engine
