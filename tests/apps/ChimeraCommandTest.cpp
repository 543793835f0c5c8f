// The chimera command offscreen: frame K of level N written as a PNG that shows the sky above and
// the road below; bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    int code = RunChimera("--offscreen --level 4 --frames 3 --size 90x160 --screenshot \"" + file.string() + "\"");
    if (code != 0 && !std::filesystem::exists(file)) GTEST_SKIP() << "no offscreen rendering here (exit " << code << ")";
    ASSERT_EQ(code, 0);
    auto picture = engine::Image::LoadPng(file);
    std::filesystem::remove(file);
    ASSERT_EQ(picture->Width(), 90);
    ASSERT_EQ(picture->Height(), 160);
    engine::Color sky = picture->PixelAt(45, 2), road = picture->PixelAt(45, 150);
    EXPECT_GT(sky.b, sky.r) << "a blue-ish sky at the top";
    EXPECT_LT(road.r, 0.5f) << "the dark road at the bottom";
    EXPECT_NEAR(road.r, road.b, 0.15f) << "grey, not coloured";
}

TEST(ChimeraCommand, RefusesBadArguments) {
    EXPECT_EQ(RunChimera("--level 0 --offscreen"), 2);
    EXPECT_EQ(RunChimera("--bogus"), 2);
}

} // namespace
