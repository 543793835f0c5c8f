// The shipped gate pictures are the ones the generator draws, and every one the gates ask for exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "engine/core/Image.h"

namespace {

namespace fs = std::filesystem;

TEST(GateSpritesTest, TheShippedPicturesAreWhatTheGeneratorDraws) {
    fs::path out = fs::temp_directory_path() / ("chimera-gate-sprites-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(std::system((std::string(CHIMERA_GATE_SPRITES) + " " + out.string() + " > /dev/null").c_str()), 0);
    fs::path shipped = fs::path(CHIMERA_ASSETS_DIR) / "Resources" / "GateSprites";
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++pictures;
        auto drawn = engine::Image::LoadPng(entry.path());
        auto kept = engine::Image::LoadPng(shipped / entry.path().filename());
        ASSERT_EQ(drawn->Width(), kept->Width());
        ASSERT_EQ(drawn->Height(), kept->Height());
        int worst = 0;
        for (size_t i = 0; i < drawn->Pixels().size(); ++i)
            worst = std::max(worst, std::abs(int(drawn->Pixels()[i]) - int(kept->Pixels()[i])));
        EXPECT_LE(worst, 2); // rounding may differ between builds, the drawing may not
    }
    EXPECT_EQ(pictures, 1 + 5 * 3); // the head sheet, and one per animal and part
    fs::remove_all(out);
}

} // namespace
