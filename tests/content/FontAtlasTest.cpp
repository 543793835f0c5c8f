// The shipped font atlas and metrics are the ones the baking tool writes from the shipped TrueType file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Image.h"

namespace {

namespace fs = std::filesystem;

TEST(FontAtlasTest, TheShippedAtlasIsWhatTheToolBakes) {
    fs::path out = fs::temp_directory_path() / ("chimera-font-atlas-" + std::to_string(::getpid()));
    fs::create_directories(out);
    fs::path fonts = fs::path(CHIMERA_ASSETS_DIR) / "Fonts";
    std::string command = std::string(CHIMERA_FONT_ATLAS) + " '" + (fonts / "Lato-Black.ttf").string() + "' '" +
                          (out / "Lato-Black.font.json").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    nlohmann::json baked, shipped;
    std::ifstream(out / "Lato-Black.font.json") >> baked;
    std::ifstream(fonts / "Lato-Black.font.json") >> shipped;
    EXPECT_EQ(baked, shipped); // values are rounded to 1/10000 when written, so builds agree

    auto drawn = engine::Image::LoadPng(out / "Lato-Black.font.png");
    auto kept = engine::Image::LoadPng(fonts / "Lato-Black.font.png");
    ASSERT_EQ(drawn->Width(), kept->Width());
    ASSERT_EQ(drawn->Height(), kept->Height());
    int worst = 0;
    for (size_t i = 0; i < drawn->Pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(drawn->Pixels()[i]) - int(kept->Pixels()[i])));
    EXPECT_LE(worst, 2); // rounding of the distance may differ between builds, the glyphs may not
    fs::remove_all(out);
}

} // namespace
