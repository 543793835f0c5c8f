/*
 * Loads a baked font, a JSON description with an atlas image, and turns text into textured quads.
 * Load checks the data and fills the glyph and kerning tables, which Find and Kerning then answer
 * from. Layout decodes the text to code points, breaks them into lines and places one quad per
 * visible glyph, with y growing upwards.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/DataError.h"
#include "engine/core/DataReader.h"
#include "engine/core/FileContents.h"
#include "engine/core/Resources.h"

namespace engine {

// Never fails: a byte that starts no valid sequence gives U+FFFD and decoding goes on at the next
// byte.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches
        // no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three following
        // bytes. C3 A9 gives 3, then 3 * 64 + 41 = 233, which is é.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so C3 41 still yields the A.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadFileText(file);
    if (!text) throw DataError(file.string(), "", "the font is missing");
    // Parsing without exceptions lets a syntax error surface as a DataError that names the file.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) throw DataError(file.string(), "", "is not valid JSON");
    DataReader data(json, file.string());
    auto font = std::make_shared<Font>();
    font->_source = file.string();
    font->_bakeSize = data.Get<float>("bakeSize");
    font->_padding = data.Get<float>("padding");
    font->_ascent = data.Get<float>("ascent");
    font->_descent = data.Get<float>("descent");
    font->_lineGap = data.Get<float>("lineGap");
    if (font->_bakeSize <= 0.0f || font->_padding <= 0.0f) data.Fail("bakeSize", "must be positive");
    std::string atlasName = data.Get<std::string>("atlas");
    // A bare file name keeps the atlas in the font's own folder.
    if (atlasName.empty() || atlasName.find('/') != std::string::npos || atlasName.find('\\') != std::string::npos)
        data.Fail("atlas", "must name a file beside the font");
    font->_atlas = Image::Load(file.parent_path() / atlasName);
    const float width = static_cast<float>(font->_atlas->Width()), height = static_cast<float>(font->_atlas->Height());

    auto list = [&](const char* field) {
        if (!json.contains(field) || !json[field].is_array()) data.Fail(field, "must be an array");
        return json[field].size();
    };
    auto element = [&](const char* field, size_t i) {
        return DataReader(json[field][i], file.string(), std::string(field) + "[" + std::to_string(i) + "]");
    };
    for (size_t i = 0, n = list("glyphs"); i < n; ++i) {
        DataReader entry = element("glyphs", i);
        auto cp = entry.Get<int>("cp");
        // The code point indexes the fixed tables below, so it must be in range first.
        if (cp < 0 || cp >= static_cast<int>(kGlyphCount)) entry.Fail("cp", "must be a Latin-1 code point");
        Glyph g;
        g.advance = entry.Get<float>("advance");
        // A glyph without a rectangle, such as a space, still has its advance; Layout moves the
        // pen and draws nothing.
        if (entry.Has("rect")) {
            Vector4 r = entry.Get<Vector4>("rect"); // x, y (from the top), width, height in atlas pixels
            if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > width || r.y + r.w > height)
                entry.Fail("rect", "must lie inside the atlas");
            // In an atlas 512 pixels wide, a rectangle at x 128 of width 64 spans u from 0.25 to
            // 0.375.
            g.uv = Vector4(r.x / width, r.y / height, (r.x + r.z) / width, (r.y + r.w) / height);
            g.size = Vector2(r.z, r.w);
            g.offset = entry.Get<Vector2>("offset");
        }
        font->_glyphs[static_cast<size_t>(cp)] = g;
        font->_has[static_cast<size_t>(cp)] = true;
    }
    // Find falls back to this glyph without checking that it is there.
    if (!font->_has['?']) data.Fail("glyphs", "must hold '?', the stand-in for missing glyphs");

    // Thousands of pairs: a pair of three numbers in range is read as it stands, and only another
    // goes through the checking reader, which names what is wrong with it.
    auto number = [](const nlohmann::json& v) {
        // The range test comes before the narrowing, as converting a double beyond float's range
        // is undefined.
        return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
    };
    for (size_t i = 0, n = list("kerning"); i < n; ++i) {
        const nlohmann::json& p = json["kerning"][i];
        Vector3 pair; // first, second, extra advance
        if (p.is_array() && p.size() == 3 && number(p[0]) && number(p[1]) && number(p[2]))
            pair = Vector3(static_cast<float>(p[0].get<double>()), static_cast<float>(p[1].get<double>()),
                           static_cast<float>(p[2].get<double>()));
        else pair = element("kerning", i).As<Vector3>();
        if (pair.x < 0 || pair.y < 0 || pair.x >= kGlyphCount || pair.y >= kGlyphCount)
            element("kerning", i).Fail("", "must pair two Latin-1 code points");
        auto a = static_cast<std::uint32_t>(pair.x), b = static_cast<std::uint32_t>(pair.y);
        // The subtraction is unsigned: a code below kKernFirst wraps to a huge number, so one
        // comparison checks both bounds. Pairs outside the dense table go into the map under a
        // joined key: 65 and 233 give 65 * 256 + 233 = 16873.
        if (a - kKernFirst < kKernCount && b - kKernFirst < kKernCount)
            font->_kerning[(a - kKernFirst) * kKernCount + (b - kKernFirst)] = pair.z;
        else font->_wideKerning[a << 8 | b] = pair.z;
    }
    return font;
}

// The lock makes threads that ask at the same time share one load. If loading throws, the pointer
// stays empty and the next call tries again.
std::shared_ptr<const Font> Font::Default() {
    static std::mutex lock;
    static std::shared_ptr<const Font> font;
    std::lock_guard<std::mutex> guard(lock);
    if (!font) font = Load(Resources::Root().parent_path() / "Fonts" / "Lato-Black.font.json");
    return font;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
    if (codepoint < kGlyphCount && _has[codepoint]) return _glyphs[codepoint];
    return _glyphs['?'];
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    if (a - kKernFirst < kKernCount && b - kKernFirst < kKernCount)
        return _kerning[(a - kKernFirst) * kKernCount + (b - kKernFirst)];
    // Without the bounds the joined key would be ambiguous: 0 and 256 would give the same key as 1
    // and 0.
    auto found = a < kGlyphCount && b < kGlyphCount ? _wideKerning.find(a << 8 | b) : _wideKerning.end();
    return found == _wideKerning.end() ? 0.0f : found->second;
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float lineHeight, const Rect& area,
                                    TextAlignment alignment, bool wrap, Vector2* extent) const {
    const Font& f = *this;
    float natural = f.Ascent() - f.Descent();
    // The line height covers ascent to descent: an ascent of 40 and a descent of -10 at line
    // height 25 give a scale of 0.5. The floor of 1 prevents a division by zero.
    float scale = lineHeight / std::max(1.0f, natural);
    std::vector<std::uint32_t> cps = DecodeUtf8(text);

    // Break into lines: at newlines, and at spaces when a word would pass the width.
    struct Line {
        // The end is exclusive, and the newline or space a line breaks at belongs to no line.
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
        // Breaks at the last space, not at the current glyph. With glyphs 20 wide in a width of
        // 100, "aaa bbb" overflows at the second b, so the first line ends with width 60 and the
        // new one restarts with the first b's 20. A word with no space before it on its line runs
        // past the edge.
        if (wrap && width + a > area.size.x && lastSpace != SIZE_MAX && lastSpace > begin) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            width = 0.0f;
            for (size_t k = begin; k < i; ++k) width += advanceOf(k);
            lastSpace = SIZE_MAX;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a trailing space does not shift centred or
            // right-aligned lines.
            widthAtSpace = width;
        }
        width += a;
    }
    // Runs even for empty text, which therefore has one line and the height of one.
    lines.push_back({begin, cps.size(), width});

    float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    int column = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;    // 0 top, 1 middle, 2 bottom
    // The top edge of the whole block: 40 units of text in the middle of an area from 0 to 100
    // start at 70, with 30 left above and below.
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
    // Measures pen advances and line heights, not the bounds of the quads.
    if (extent) *extent = Vector2(maxWidth, blockHeight);
    return quads;
}

} // namespace engine
