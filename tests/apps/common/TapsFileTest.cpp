// The taps file: what it accepts, what it refuses (file, line, what), and that what it writes
// reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/common/TapsFile.h"
#include "engine/core/DataError.h"

namespace {

namespace fs = std::filesystem;

// The path comes from the random seed and the running test's name, so it must be called inside a
// test, where current_test_info() is not null. Two calls in one test give the same path, and the
// second replaces the text of the first. The caller removes the file.
fs::path WriteFile(const std::string& text) {
    fs::path file =
        fs::temp_directory_path() / ("taps-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(file, std::ios::trunc) << text;
    return file;
}

TEST(TapsFileTest, ReadsTimesSkippingBlankLinesAndComments) {
    // The last line ends in a carriage return and still reads as 3.0. The repeated 1.25 must stay,
    // since two taps may share a time.
    fs::path file = WriteFile("# level 3\n\n0.5\n  1.25  # the second\n1.25\n\t3\r\n");
    TapsFile::Attempt attempt = TapsFile::Read(file);
    EXPECT_EQ(attempt.taps, (std::vector<double>{0.5, 1.25, 1.25, 3.0}));
    EXPECT_FALSE(attempt.menuFrames) << "no menu frames: PLAY as the menu shows";
    fs::remove(file);
    // The comment above does not count: menu-frames only has to be the first line that holds data.
    file = WriteFile("# recorded\n menu-frames 187 \n0.5\n");
    attempt = TapsFile::Read(file);
    EXPECT_EQ(attempt.menuFrames, 187);
    EXPECT_EQ(attempt.taps, std::vector<double>{0.5});
    fs::remove(file);
}

// Each text must make the reader throw a DataError whose field equals the line exactly and whose
// problem contains the given part.
TEST(TapsFileTest, RefusesABadLineNamingTheFileTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* line;
        const char* what; // part of the problem
    };
    const Case cases[] = {
        {"0.5\nsoon\n", "line 2", "\"soon\" is not a time in seconds"},
        {"1.0s\n", "line 1", "\"1.0s\" is not a time in seconds"},
        {"# x\n\n1 2\n", "line 3", "\"1 2\" is not a time in seconds"},
        {"nan\n", "line 1", "is not a time in seconds"},
        {"inf\n", "line 1", "is not a time in seconds"},
        {"0.5\n-0.25\n", "line 2", "the time -0.25 is negative"},
        {"1.0\n2.0\n1.5\n", "line 3", "the time 1.5 comes before the time above it (2.000)"},
        {"0.5\nmenu-frames 10\n", "line 2", "\"menu-frames\" belongs on the first line"},
        {"menu-frames 10\nmenu-frames 10\n", "line 2", "\"menu-frames\" belongs on the first line"},
        {"menu-frames\n", "line 1", "\"\" is not a count of frames"},
        {"menu-frames -3\n", "line 1", "\"-3\" is not a count of frames"},
        {"menu-frames 2.5\n", "line 1", "\"2.5\" is not a count of frames"},
        {"menu-frames 99999999999\n", "line 1", "is not a count of frames (0 to 216000)"},
        {"menu-frames12\n", "line 1", "\"menu-frames12\" is not a time in seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::path file = WriteFile(c.text);
        try {
            TapsFile::Read(file);
            // Not fatal, so the file is still removed and the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, file.string());
            EXPECT_EQ(e.field, c.line);
            EXPECT_NE(e.problem.find(c.what), std::string::npos) << e.what();
        }
        fs::remove(file);
    }
    // A file that cannot be opened is reported as a DataError too, naming the path.
    try {
        TapsFile::Read("/nonexistent/taps.txt");
        ADD_FAILURE() << "read a missing file";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "/nonexistent/taps.txt");
    }
}

TEST(TapsFileTest, WhatIsWrittenReadsBackToTheMillisecond) {
    // Only the path is wanted here; Write fills the file.
    fs::path file = WriteFile("");
    // These need rounding to the nearest millisecond: cut short, 12.3456 would come back as
    // 12.345, 0.0006 off and beyond the tolerance. 179.9999 carries over to 180, and the equal
    // pair must pass the reader's order check.
    const std::vector<double> taps = {0.0, 0.0166667, 1.5, 1.5, 12.3456, 179.9999};
    TapsFile::Write(file, {42, taps}, "a test");
    TapsFile::Attempt attempt = TapsFile::Read(file);
    EXPECT_EQ(attempt.menuFrames, 42);
    const std::vector<double>& back = attempt.taps;
    // Fatal, because the loop below indexes both lists by one size.
    ASSERT_EQ(back.size(), taps.size());
    for (size_t i = 0; i < taps.size(); ++i) EXPECT_NEAR(back[i], taps[i], 0.0005 + 1e-12);
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    // Write puts the "# " before the note, which is why the reader skips it.
    EXPECT_EQ(first, "# a test");
    fs::remove(file);
}

} // namespace
