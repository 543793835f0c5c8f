#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/DataError.h"
#include "engine/core/Resources.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;

const stbtt_fontinfo* Info(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}
} // namespace

std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, float bakeSize) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string(), "", "the font is missing");
    auto font = std::make_shared<Font>();
    font->_source = file.string();
    font->_ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->_info.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(font->_info.data());
    int offset = font->_ttf.size() >= 4 ? stbtt_GetFontOffsetForIndex(font->_ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(info, font->_ttf.data(), offset))
        throw DataError(file.string(), "", "is not a TrueType font");
    font->_bakeSize = bakeSize;
    font->_padding = std::max(2.0f, std::round(bakeSize / 8.0f));
    font->_scale = stbtt_ScaleForPixelHeight(info, bakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    font->_ascent = static_cast<float>(ascent) * font->_scale;
    font->_descent = static_cast<float>(descent) * font->_scale;
    font->_lineGap = static_cast<float>(gap) * font->_scale;

    // Bake Latin-1 into one atlas with a shelf packer; alpha holds the distance (128 on the edge).
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    int x = 1, y = 1, shelf = 0;
    int pad = static_cast<int>(font->_padding);
    float distScale = 128.0f / font->_padding;
    auto bake = [&](std::uint32_t cp) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(info, font->_scale, static_cast<int>(cp), pad, 128, distScale, &w, &h, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &advance, &bearing);
        Glyph g;
        g.advance = static_cast<float>(advance) * font->_scale;
        if (sdf) {
            if (x + w + 1 > kAtlasSize) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            if (y + h + 1 <= kAtlasSize) {
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < w; ++c)
                        rgba[(static_cast<size_t>(y + r) * kAtlasSize + static_cast<size_t>(x + c)) * 4 + 3] =
                            sdf[r * w + c];
                g.uv = Vector4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                               static_cast<float>(y + h)) /
                       static_cast<float>(kAtlasSize);
                g.size = Vector2(static_cast<float>(w), static_cast<float>(h));
                g.offset = Vector2(static_cast<float>(xoff), -static_cast<float>(yoff + h));
                x += w + 1;
                shelf = std::max(shelf, h);
            }
            stbtt_FreeSDF(sdf, nullptr);
        }
        font->_glyphs[cp] = g;
        font->_has[cp] = true;
    };
    for (std::uint32_t cp = 32; cp < 127; ++cp) bake(cp);
    for (std::uint32_t cp = 160; cp < 256; ++cp) bake(cp);
    font->_atlas = std::make_shared<Image>(kAtlasSize, kAtlasSize, std::move(rgba), file.string() + " (atlas)");
    font->_kerning.resize(kKernCount * kKernCount);
    for (std::uint32_t a = 0; a < kKernCount; ++a)
        for (std::uint32_t b = 0; b < kKernCount; ++b)
            font->_kerning[a * kKernCount + b] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a + kKernFirst),
                                                                 static_cast<int>(b + kKernFirst))) *
                font->_scale;
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    static std::mutex lock;
    static std::shared_ptr<const Font> font;
    std::lock_guard<std::mutex> guard(lock);
    if (!font) font = Load(Resources::Root().parent_path() / "Fonts" / "Lato-Black.ttf");
    return font;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
    if (codepoint < kGlyphCount && _has[codepoint]) return _glyphs[codepoint];
    return _glyphs['?'];
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    if (a - kKernFirst < kKernCount && b - kKernFirst < kKernCount)
        return _kerning[(a - kKernFirst) * kKernCount + (b - kKernFirst)];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(Info(_info), static_cast<int>(a), static_cast<int>(b))) *
           _scale;
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float lineHeight, const Rect& area,
                                    TextAlignment alignment, bool wrap, Vector2* extent) const {
    const Font& f = *this;
    float natural = f.Ascent() - f.Descent();
    float scale = lineHeight / std::max(1.0f, natural);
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

    float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;    // 0 top, 1 middle, 2 bottom
    float top = row == 0   ? area.Max().y
                : row == 1 ? area.min.y + (area.size.y + blockHeight) * 0.5f
                           : area.min.y + blockHeight;
    float maxWidth = 0.0f;
    std::vector<GlyphQuad> quads;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        maxWidth = std::max(maxWidth, line.width);
        float x = column == 0   ? area.min.x
                  : column == 1 ? area.min.x + (area.size.x - line.width) * 0.5f
                                : area.Max().x - line.width;
        float baseline = top - static_cast<float>(l) * lineHeight - f.Ascent() * scale;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f.Find(cps[i]);
            if (g.size.x > 0.0f) quads.push_back({Rect{Vector2(x, baseline) + g.offset * scale, g.size * scale}, g.uv});
            x += advanceOf(i);
        }
    }
    if (extent) *extent = Vector2(maxWidth, blockHeight);
    return quads;
}

} // namespace engine
