// font-atlas FONT.ttf OUT.font.json: bakes a TrueType font's Latin-1 glyphs into a signed-distance-field
// atlas (OUT.font.png beside the JSON) and writes the metrics, glyphs and kerning the engine's Font reads,
// so the game never rasterises glyphs while it runs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Image.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kAtlasWidth = 1024;
constexpr float kBakeSize = 48.0f;

// Latin-1's printable code points: ASCII, then the upper half.
std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int cp = 32; cp < 127; ++cp) cps.push_back(cp);
    for (int cp = 160; cp < 256; ++cp) cps.push_back(cp);
    return cps;
}

// Floats rounded to 1/10000, so the file reads the same whatever the compiler's last-bit rounding.
double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: font-atlas FONT.ttf OUT.font.json\n";
        return 2;
    }
    std::filesystem::path ttfPath = argv[1], jsonPath = argv[2];
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        std::cerr << ttfPath.string() << ": the font is missing\n";
        return 1;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    int offset = ttf.size() >= 4 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        std::cerr << ttfPath.string() << ": is not a TrueType font\n";
        return 1;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    float padding = std::max(2.0f, std::round(kBakeSize / 8.0f));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);

    // Shelf-pack the distance fields; alpha holds the distance (128 on the edge), colour is white.
    struct Baked {
        int cp, x, y, w, h, xoff, yoff;
        float advance;
        std::vector<unsigned char> sdf;
    };
    std::vector<Baked> glyphs;
    int x = 1, y = 1, shelf = 0;
    for (int cp : Codepoints()) {
        Baked g{cp, 0, 0, 0, 0, 0, 0, 0.0f, {}};
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, cp, static_cast<int>(padding), 128, 128.0f / padding,
                                                   &g.w, &g.h, &g.xoff, &g.yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        if (sdf) {
            if (x + g.w + 1 > kAtlasWidth) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            g.x = x;
            g.y = y;
            g.sdf.assign(sdf, sdf + g.w * g.h);
            x += g.w + 1;
            shelf = std::max(shelf, g.h);
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            g.w = g.h = 0;
        }
        glyphs.push_back(std::move(g));
    }
    int height = (y + shelf + 1 + 3) / 4 * 4; // only the rows in use

    std::vector<std::uint8_t> rgba(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    nlohmann::ordered_json out;
    out["source"] = ttfPath.filename().string();
    out["atlas"] = jsonPath.stem().string() + ".png";
    out["bakeSize"] = kBakeSize;
    out["padding"] = padding;
    out["ascent"] = Round(ascent * scale);
    out["descent"] = Round(descent * scale);
    out["lineGap"] = Round(gap * scale);
    out["glyphs"] = nlohmann::ordered_json::array();
    for (const Baked& g : glyphs) {
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c)
                rgba[(static_cast<size_t>(g.y + r) * kAtlasWidth + static_cast<size_t>(g.x + c)) * 4 + 3] =
                    g.sdf[static_cast<size_t>(r * g.w + c)];
        nlohmann::ordered_json j;
        j["cp"] = g.cp;
        j["advance"] = Round(g.advance);
        if (g.w > 0) {
            j["rect"] = {g.x, g.y, g.w, g.h}; // atlas pixels, y from the top
            j["offset"] = {g.xoff, -(g.yoff + g.h)};
        }
        out["glyphs"].push_back(j);
    }
    // Kerning: only the pairs that have some, as [first, second, advance].
    out["kerning"] = nlohmann::ordered_json::array();
    for (const Baked& a : glyphs)
        for (const Baked& b : glyphs) {
            int k = stbtt_GetCodepointKernAdvance(&info, a.cp, b.cp);
            if (k != 0) out["kerning"].push_back({a.cp, b.cp, Round(k * scale)});
        }

    std::filesystem::path pngPath = jsonPath.parent_path() / (jsonPath.stem().string() + ".png");
    if (!engine::Image(kAtlasWidth, height, std::move(rgba)).SavePng(pngPath)) return 1;
    // One glyph or kerning pair a line: small, and a diff shows what changed.
    std::ofstream json(jsonPath, std::ios::binary);
    json << "{\n";
    for (auto it = out.begin(); it != out.end(); ++it) {
        json << " " << nlohmann::ordered_json(it.key()).dump() << ": ";
        if (it->is_array()) {
            json << "[\n";
            for (size_t i = 0; i < it->size(); ++i)
                json << "  " << (*it)[i].dump() << (i + 1 < it->size() ? ",\n" : "\n");
            json << " ]";
        } else {
            json << it->dump();
        }
        json << (std::next(it) != out.end() ? ",\n" : "\n");
    }
    json << "}\n";
    if (!json) {
        std::cerr << jsonPath.string() << ": cannot be written\n";
        return 1;
    }
    return 0;
}
