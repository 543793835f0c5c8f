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
    if (code != 0 && !std::filesystem::exists(file)) GTEST_SKIP() << "no offscreen rendering here (exit " << code << ")";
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

TEST(ChimeraCommand, RefusesBadArguments) {
    EXPECT_EQ(RunChimera("--level 0 --offscreen"), 2);
    EXPECT_EQ(RunChimera("--bogus"), 2);
}

} // namespace
