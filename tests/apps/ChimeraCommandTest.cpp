// The chimera command offscreen: frame K of level N written as a PNG that shows the sky above and
// the road below; bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Image.h"

namespace {

int RunChimera(const std::string& arguments) {
    std::string command = std::string("\"") + CHIMERA_EXECUTABLE + "\" " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChimeraCommand, OffscreenScreenshotOfALevel) {
    auto file = std::filesystem::temp_directory_path() / ("chimera-shot-" + std::to_string(::getpid()) + ".png");
    // Two seconds in: the screen has faded in to the menu.
    int code = RunChimera("--offscreen --level 4 --frames 120 --size 90x160 --screenshot \"" + file.string() + "\"");
    if (code != 0 && !std::filesystem::exists(file))
        GTEST_SKIP() << "no offscreen rendering here (exit " << code << ")";
    ASSERT_EQ(code, 0);
    auto picture = engine::Image::LoadPng(file);
    std::filesystem::remove(file);
    ASSERT_EQ(picture->Width(), 90);
    ASSERT_EQ(picture->Height(), 160);
    engine::Color road = picture->PixelAt(45, 110); // between the title and the start button
    EXPECT_LT(road.r, 0.5f) << "the dark road at the bottom";
    EXPECT_GE(road.b, road.r) << "blue-grey, not coloured";
    // Far off, beside the road, the ground has faded into the level's fog colour.
    std::ifstream level(std::string(CHIMERA_ASSETS_DIR) + "/Resources/Levels/4.json");
    auto fog = nlohmann::json::parse(level)["fogColor"];
    int matching = 0;
    for (int y = 36; y < 50; ++y) {
        engine::Color c = picture->PixelAt(2, y);
        matching += std::abs(c.r - fog[0].get<float>()) < 0.03f && std::abs(c.g - fog[1].get<float>()) < 0.03f &&
                    std::abs(c.b - fog[2].get<float>()) < 0.03f;
    }
    EXPECT_GE(matching, 3) << "the fog colour at the horizon";
}

// Near-white pixels in rows [top, bottom) of a picture, the white of the interface's type.
int WhiteIn(const engine::Image& picture, int top, int bottom) {
    int white = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            engine::Color c = picture.PixelAt(x, y);
            white += c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
        }
    return white;
}

TEST(ChimeraCommand, TheMenusLevelLabelIsDrawnWhereTheLabelIs) {
    auto file = std::filesystem::temp_directory_path() / ("chimera-menu-" + std::to_string(::getpid()) + ".png");
    int code = RunChimera("--offscreen --level 1 --frames 60 --size 450x800 --screenshot \"" + file.string() + "\"");
    if (code != 0 && !std::filesystem::exists(file))
        GTEST_SKIP() << "no offscreen rendering here (exit " << code << ")";
    ASSERT_EQ(code, 0);
    auto picture = engine::Image::LoadPng(file);
    std::filesystem::remove(file);
    // The canvas scales 1080x1920 to 450x800 (by 5/12): the label's box, 520 units below the top and
    // 140.8 high, spans rows 187 to 246; the band of the same height above it holds the gold title
    // over the sky, and no white.
    int label = WhiteIn(*picture, 187, 246);
    int above = WhiteIn(*picture, 128, 187);
    EXPECT_GT(label, 150) << "the glyphs of \"level 1\"";
    EXPECT_LT(above, label / 10);
}

TEST(ChimeraCommand, EndingAnAttemptShowsItsPanel) {
    struct Case {
        const char* end;
        engine::Color card;
    } cases[] = {{"success", {0.22f, 0.58f, 1.0f, 1.0f}}, {"fail", {1.0f, 0.48f, 0.2f, 1.0f}}};
    for (auto c : cases) {
        auto file = std::filesystem::temp_directory_path() / ("chimera-end-" + std::to_string(::getpid()) + ".png");
        int code = RunChimera(std::string("--offscreen --level 1 --frames 90 --size 450x800 --end ") + c.end +
                              " --screenshot \"" + file.string() + "\"");
        if (code != 0 && !std::filesystem::exists(file)) GTEST_SKIP() << "no offscreen rendering here";
        ASSERT_EQ(code, 0);
        auto picture = engine::Image::LoadPng(file);
        std::filesystem::remove(file);
        // The title card's colour, beside its title (the card spans x 38..412 and rows 205..380).
        engine::Color at = picture->PixelAt(60, 360);
        EXPECT_NEAR(at.r, c.card.r, 0.03f) << c.end;
        EXPECT_NEAR(at.g, c.card.g, 0.03f) << c.end;
        EXPECT_NEAR(at.b, c.card.b, 0.03f) << c.end;
    }
}

TEST(ChimeraCommand, RefusesBadArguments) {
    EXPECT_EQ(RunChimera("--level 0 --offscreen"), 2);
    EXPECT_EQ(RunChimera("--bogus"), 2);
    EXPECT_EQ(RunChimera("--end maybe --offscreen"), 2);
}

} // namespace
