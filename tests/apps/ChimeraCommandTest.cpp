// The chimera command: frame K of level N written offscreen as a PNG that shows the sky above and the
// road below, the label of a looked-at level, the end panels, its help, what it says with no
// display, its view report; bad arguments are refused, and a crash fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

using Outcome = testing_support::CommandRun; // out holds stdout and stderr

Outcome RunChimera(const std::string& arguments, const std::string& environment = "") {
    return testing_support::RunCommand(environment + " \"" + CHIMERA_EXECUTABLE + "\" " + arguments,
                                       testing_support::ErrorStream::Merged);
}

struct Shot {
    std::shared_ptr<const engine::Image> picture; // empty when the run failed (the failure is recorded)
    bool noRendering = false;                     // no frame can be drawn on this machine: skip
    std::string out;
};

// Runs chimera with `arguments` and --screenshot, and reads the picture. A crash or an error fails
// the test; only a machine where no frame can be drawn at all (the program says so) skips it.
Shot Screenshot(const std::string& arguments, const std::string& environment = "") {
    static int serial = 0;
    auto file = testing_support::Temp("shot-" + std::to_string(++serial) + ".png");
    Outcome run = RunChimera(arguments + " --screenshot \"" + file.string() + "\"", environment);
    Shot shot;
    shot.out = run.out;
    if (run.signal != 0) ADD_FAILURE() << "chimera crashed with signal " << run.signal << ":\n" << run.out;
    else if (run.out.find("no frame can be drawn here") != std::string::npos) shot.noRendering = true;
    else if (run.code != 0) ADD_FAILURE() << "chimera exited with " << run.code << ":\n" << run.out;
    else shot.picture = engine::Image::LoadPng(file);
    std::filesystem::remove(file);
    return shot;
}

TEST(ChimeraCommand, OffscreenScreenshotOfALevel) {
    // Two seconds in: the screen has faded in to the menu.
    Shot shot = Screenshot("--offscreen --level 4 --frames 120 --size 90x160");
    if (shot.noRendering) GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_NE(shot.picture, nullptr);
    const engine::Image& picture = *shot.picture;
    ASSERT_EQ(picture.Width(), 90);
    ASSERT_EQ(picture.Height(), 160);
    engine::Color road = picture.PixelAt(45, 110); // between the title and the start button
    EXPECT_LT(road.r, 0.5f) << "the dark road at the bottom";
    EXPECT_GE(road.b, road.r) << "blue-grey, not coloured";
    // Far off the ground has faded into the level's fog colour, between the backdrop's buildings.
    std::ifstream level(std::string(CHIMERA_ASSETS_DIR) + "/Resources/Levels/4.json");
    auto fog = nlohmann::json::parse(level)["fogColor"];
    int matching = 0;
    for (int y = 36; y < 50; ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            engine::Color c = picture.PixelAt(x, y);
            matching += std::abs(c.r - fog[0].get<float>()) < 0.03f && std::abs(c.g - fog[1].get<float>()) < 0.03f &&
                        std::abs(c.b - fog[2].get<float>()) < 0.03f;
        }
    EXPECT_GE(matching, 3) << "the fog colour at the horizon";
}

// Near-white pixels in rows [top, bottom) of a picture, the white of the interface's type.
std::vector<bool> WhiteMask(const engine::Image& picture, int top, int bottom) {
    std::vector<bool> white;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            engine::Color c = picture.PixelAt(x, y);
            white.push_back(c.r > 0.92f && c.g > 0.92f && c.b > 0.92f);
        }
    return white;
}
int WhiteIn(const engine::Image& picture, int top, int bottom) {
    auto mask = WhiteMask(picture, top, bottom);
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

// The canvas scales 1080x1920 to 450x800 (by 5/12): the level label's box, 520 units below the top
// and 140.8 high, spans rows 187 to 246.
constexpr int kLabelTop = 187, kLabelBottom = 246;

TEST(ChimeraCommand, TheMenusLevelLabelIsDrawnWhereTheLabelIs) {
    Shot shot = Screenshot("--offscreen --level 1 --frames 60 --size 450x800");
    if (shot.noRendering) GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_NE(shot.picture, nullptr);
    // The band of the label's height above it holds the gold title and, behind it, the top of the
    // first gate's arch with its white stripes: a label drawn a band too high would whiten it as much.
    int label = WhiteIn(*shot.picture, kLabelTop, kLabelBottom);
    int above = WhiteIn(*shot.picture, 128, kLabelTop);
    EXPECT_GT(label, 150) << "the glyphs of \"level 1\"";
    EXPECT_LT(above, label / 4);
}

TEST(ChimeraCommand, ALookedAtLevelShowsItsNumberAndAScreenshotTheMenuAfterItsFade) {
    // No --frames: the picture is the menu once faded in, not the fade's first, all-dark frame.
    Shot looked = Screenshot("--offscreen --level 7 --size 450x800");
    if (looked.noRendering) GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_NE(looked.picture, nullptr);
    EXPECT_GT(WhiteIn(*looked.picture, kLabelTop, kLabelBottom), 150) << "the label, faded in";

    // The same label as a player's whose progress has reached level 7 (whose label reads the store).
    auto data = testing_support::Temp("progress");
    std::filesystem::create_directories(data / "chimera");
    std::ofstream(data / "chimera" / "store.json") << R"({"next_level": 7, "next_levelSc": 7})";
    Shot played = Screenshot("--offscreen --size 450x800", "XDG_DATA_HOME=\"" + data.string() + "\"");
    std::ifstream stored(data / "chimera" / "store.json");
    auto store = nlohmann::json::parse(stored);
    std::filesystem::remove_all(data);
    ASSERT_NE(played.picture, nullptr);
    EXPECT_EQ(WhiteMask(*looked.picture, kLabelTop, kLabelBottom), WhiteMask(*played.picture, kLabelTop, kLabelBottom))
        << "\"level 7\" both times";
    EXPECT_EQ(store["next_level"], 7);
}

TEST(ChimeraCommand, EndingAnAttemptShowsItsPanel) {
    struct Case {
        const char* end;
        engine::Color card;
    } cases[] = {{"success", {0.22f, 0.58f, 1.0f, 1.0f}}, {"fail", {1.0f, 0.48f, 0.2f, 1.0f}}};
    for (auto c : cases) {
        Shot shot = Screenshot(std::string("--offscreen --level 1 --frames 90 --size 450x800 --end ") + c.end);
        if (shot.noRendering) GTEST_SKIP() << "no offscreen rendering here";
        ASSERT_NE(shot.picture, nullptr);
        // The title card's colour, beside its title (the card spans x 38..412 and rows 205..380).
        engine::Color at = shot.picture->PixelAt(60, 360);
        EXPECT_NEAR(at.r, c.card.r, 0.03f) << c.end;
        EXPECT_NEAR(at.g, c.card.g, 0.03f) << c.end;
        EXPECT_NEAR(at.b, c.card.b, 0.03f) << c.end;
    }
}

TEST(ChimeraCommand, HelpListsEveryOption) {
    Outcome help = RunChimera("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--level N", "--offscreen", "--frames K", "--seconds S", "--screenshot FILE", "--size WxH",
          "--end success|fail", "--debug-keys", "--audio-out FILE", "--view-report FILE", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
    // A wrong argument is named, with the same list.
    Outcome wrong = RunChimera("--bogus");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.out.find("unknown or incomplete argument \"--bogus\""), std::string::npos) << wrong.out;
    EXPECT_NE(wrong.out.find(help.out), std::string::npos) << wrong.out;
}

TEST(ChimeraCommand, WithoutADisplayItSaysWhatItDid) {
    Outcome run = RunChimera("--frames 5 --size 90x160", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(run.signal, 0) << run.out;
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no window could open, so level 1 ran 5 frame(s)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("nothing was shown"), std::string::npos) << run.out;
}

TEST(ChimeraCommand, AViewReportWritesALineAFrameAndIsRefusedBeforeTheRunWhereItCannotBe) {
    auto file = testing_support::Temp("view-report.txt");
    Outcome run = RunChimera("--offscreen --level 1 --frames 30 --size 90x160 --view-report \"" + file.string() + "\"");
    ASSERT_EQ(run.signal, 0) << run.out;
    if (run.out.find("no frame can be drawn here") != std::string::npos) GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_EQ(run.code, 0) << run.out;
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 30u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::istringstream fields(lines[i]);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        ASSERT_EQ(f.size(), 18u);
        EXPECT_EQ(f[0], std::to_string(i + 1));
        EXPECT_EQ(f[1], "0.000");
        EXPECT_EQ(f[2], "Menu");
        EXPECT_EQ(f[4], "mutant");
        EXPECT_EQ(f[11], "enemy");
    }
    // The mutant on its thrower, in full view under the menu once it has faded in.
    std::istringstream last(lines.back());
    std::vector<std::string> f{std::istream_iterator<std::string>(last), {}};
    EXPECT_GT(std::stof(f[5]), 0.7f) << lines.back();
    EXPECT_EQ(f[6], "1.000") << lines.back();

    Outcome unwritable = RunChimera("--offscreen --view-report /no/such/dir/view.txt");
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_NE(unwritable.out.find("/no/such/dir/view.txt: cannot be written (No such file or directory)"),
              std::string::npos)
        << unwritable.out;
    Outcome gallery = RunChimera("--offscreen --gallery --view-report \"" + file.string() + "\"");
    EXPECT_EQ(gallery.code, 2);
    EXPECT_NE(gallery.out.find("--view-report measures a level attempt, and the gallery plays none"), std::string::npos)
        << gallery.out;
}

TEST(ChimeraCommand, RefusesBadArguments) {
    EXPECT_EQ(RunChimera("--level 0 --offscreen").code, 2);
    EXPECT_EQ(RunChimera("--bogus").code, 2);
    EXPECT_EQ(RunChimera("--end maybe --offscreen").code, 2);
}

} // namespace
