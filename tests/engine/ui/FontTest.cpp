// The baked font: the shipped one reads back with its metrics and kerning, and a damaged file is refused
// with the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/DataError.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
// Loads the shipped baked font and checks relations between its metrics, then feeds the loader
// damaged copies of the same JSON. The second test parses the good file once, and each case
// changes a fresh copy, writes it to a temporary folder and compares the file and field in the
// DataError with the expected ones.
const fs::path kShipped = fs::path(CHIMERA_ASSETS_DIR) / "Fonts" / "Lato-Black.font.json";

TEST(FontTest, TheShippedFontReadsWithGlyphsAndKerning) {
    auto font = Font::Load(kShipped);
    EXPECT_GT(font->Ascent(), 0.0f);
    EXPECT_LT(font->Descent(), 0.0f);
    EXPECT_GT(font->Find('A').size.x, 0.0f);
    EXPECT_EQ(font->Find(' ').size.x, 0.0f); // a space advances but draws nothing
    EXPECT_GT(font->Find(' ').advance, 0.0f);
    // Compares addresses, not contents: an unknown code point must yield the very same glyph
    // object as '?'.
    EXPECT_EQ(&font->Find(0x4E2D), &font->Find('?')); // outside Latin-1: the stand-in
    EXPECT_LT(font->Kerning('A', 'V'), 0.0f);         // the classic pair tucks in
    EXPECT_EQ(font->Kerning('A', 0x4E2D), 0.0f);
    const Vector4 uv = font->Find('A').uv;
    EXPECT_GT(uv.z, uv.x);
    EXPECT_LE(uv.w, 1.0f);
}

TEST(FontTest, ADamagedFontFileNamesTheFileAndTheField) {
    nlohmann::json good;
    std::ifstream(kShipped) >> good;
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("chimera-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The atlas goes next to the JSON so that the damaged field is the sole thing wrong with a
    // case.
    fs::copy_file(kShipped.parent_path() / "Lato-Black.font.png", dir / "Lato-Black.font.png",
                  fs::copy_options::overwrite_existing);
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        // The path expected in the error, with list indices counted from 0.
        std::string field;
    };
    const Case cases[] = {
        {"a metric missing", [](nlohmann::json& j) { j.erase("ascent"); }, "ascent"},
        {"an atlas outside the folder", [](nlohmann::json& j) { j["atlas"] = "../secret.png"; }, "atlas"},
        {"a glyph outside the atlas",
         [](nlohmann::json& j) {
             j["glyphs"][1]["rect"] = {1000, 1, 200, 40};
         },
         "glyphs[1].rect"},
        {"a code point past Latin-1", [](nlohmann::json& j) { j["glyphs"][2]["cp"] = 300; }, "glyphs[2].cp"},
        {"no stand-in glyph",
         [](nlohmann::json& j) {
             auto& g = j["glyphs"];
             for (size_t i = 0; i < g.size(); ++i)
                 if (g[i]["cp"] == '?') g.erase(i);
         },
         "glyphs"},
        {"a kerning pair of two numbers",
         [](nlohmann::json& j) {
             // The codes of A and V without a kerning amount, so the entry is one number short.
             j["kerning"][0] = {65, 86};
         },
         "kerning[0]"},
        {"no glyph list", [](nlohmann::json& j) { j["glyphs"] = 3; }, "glyphs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json damaged = good;
        c.damage(damaged);
        fs::path file = dir / "Lato-Black.font.json";
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before Load opens the file.
        std::ofstream(file) << damaged.dump();
        try {
            Font::Load(file);
            // Reached only when Load returns normally; without it, an accepted file would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, file.string());
            EXPECT_EQ(e.field, c.field);
        }
    }
    // Cut off before the closing brace: a syntax error must also arrive as a DataError, not as the
    // JSON library's own exception, and so must a file that does not exist.
    std::ofstream(dir / "broken.font.json") << "{\"bakeSize\": 4";
    EXPECT_THROW(Font::Load(dir / "broken.font.json"), DataError);
    EXPECT_THROW(Font::Load(dir / "missing.font.json"), DataError);
    fs::remove_all(dir);
}

} // namespace
