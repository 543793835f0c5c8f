// The command lines of both programs, read by one strict parser: a bad value is refused with the
// option, the value and what it takes, exit status 2, before anything starts (no store, no trace,
// no picture written); options a command does not take are refused too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

// The program a case is for; Both runs the case once with each.
enum class App { Chimera, Sim, Both };

// Appends each bad option to an otherwise valid command and checks that the refusal is all the
// program leaves behind: one line on standard error, nothing on standard output and no files.
TEST(CommandLine, BadValuesAreRefusedBeforeAnythingStarts) {
    // Nothing here creates these two files, so finding one afterwards means that the program
    // started its work.
    const fs::path trace = testing_support::Temp("refused.trace");
    const fs::path shot = testing_support::Temp("refused.png");
    struct Case {
        App app;
        // The shell takes the single quotes off: '' arrives as an empty argument and ' 3' as a 3
        // with a space before it.
        std::string args;
        std::string refusal; // on standard error, after the program's name
    };
    // For values outside 1 to 1000 or not a plain number; each case adds the value in quotes.
    // Level 21 is within that range but beyond the game's 20 levels, so its refusal reads
    // differently.
    const std::string level = "--level takes a level asset number from 1 to 1000, not ";
    // Several values sit where a loose parser slips: 4294967296 is one above the largest 32-bit
    // seed, 1e400 overflows a double, nan compares false with any limit, and 3abc and 450x800x3
    // begin with a valid value.
    const Case cases[] = {
        {App::Both, "--level 21", "--level 21 goes beyond the 20 levels of Game Info (maxLevel)"},
        {App::Both, "--level 1000000", level + "\"1000000\""},
        {App::Both, "--level 99999999999", level + "\"99999999999\""},
        {App::Both, "--level -1", level + "\"-1\""},
        {App::Both, "--level 0", level + "\"0\""},
        {App::Both, "--level 3abc", level + "\"3abc\""},
        {App::Both, "--level ' 3'", level + "\" 3\""},
        {App::Both, "--level 1 --seed -3", "--seed takes a whole number from 0 to 4294967295, not \"-3\""},
        {App::Both, "--level 1 --seed 4294967296",
         "--seed takes a whole number from 0 to 4294967295, not \"4294967296\""},
        {App::Both, "--level 1 --trace ''", "--trace takes a file's path, not \"\""},
        {App::Chimera, "--frames abc", "--frames takes a frame number from 1 to 5184000, not \"abc\""},
        {App::Chimera, "--frames -5", "--frames takes a frame number from 1 to 5184000, not \"-5\""},
        {App::Chimera, "--seconds nan", "--seconds takes seconds above 0 (at most 86400), not \"nan\""},
        {App::Chimera, "--seconds 1e400", "--seconds takes seconds above 0 (at most 86400), not \"1e400\""},
        {App::Chimera, "--size 450x800x3",
         "--size takes a size WxH in pixels, each side from 16 to 4096, not \"450x800x3\""},
        {App::Chimera, "--size 450x", "--size takes a size WxH in pixels, each side from 16 to 4096, not \"450x\""},
        {App::Chimera, "--size 100000x800",
         "--size takes a size WxH in pixels, each side from 16 to 4096, not \"100000x800\""},
        {App::Chimera, "--screenshot ''", "--screenshot takes a file's path, not \"\""},
        {App::Chimera, "--audio-out ''", "--audio-out takes a file's path, not \"\""},
        {App::Chimera, "--end maybe", "--end takes success or fail, not \"maybe\""},
        {App::Sim, "--level 1 --max-seconds nan",
         "--max-seconds takes game seconds above 0 (at most 86400), not \"nan\""},
        {App::Sim, "--level 1 --taps-out ''", "--taps-out takes a file's path, not \"\""},
    };
    for (const Case& c : cases) {
        for (App app : {App::Chimera, App::Sim}) {
            if (c.app != App::Both && c.app != app) continue;
            // The valid options ask for a trace, and from chimera a picture too, so a run that
            // started could leave them. The case's own option comes last and may repeat an earlier
            // one: an empty --trace must be refused although a good one came before it. Five
            // frames keep a wrongly accepted run short.
            const std::string command =
                app == App::Chimera ? std::string(CHIMERA_EXECUTABLE) + " --offscreen --frames 5 --trace " +
                                          trace.string() + " --screenshot " + shot.string() + " " + c.args
                                    : std::string(CHIMERA_SIM) + " play --trace " + trace.string() + " " + c.args;
            SCOPED_TRACE(command);
            auto run = testing_support::RunCommand(command, testing_support::ErrorStream::Captured);
            const char* name = app == App::Chimera ? "chimera: " : "chimera-sim: ";
            EXPECT_EQ(run.code, 2) << run.out << run.err;
            // Compared whole, so a second message or a usage text after the refusal would fail.
            EXPECT_EQ(run.err, name + c.refusal + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_FALSE(fs::exists(trace));
            EXPECT_FALSE(fs::exists(shot));
            // XDG_DATA_HOME must be set, since a path cannot be made from a null pointer, and must
            // name a folder that holds no chimera store before the test.
            EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "chimera")) << "the store was touched";
        }
    }
}

// The first four commands give an option that belongs to another command, such as --seed, which
// play takes; the last gives check an option it does take, but with an empty value.
TEST(CommandLine, CheckAndLayoutRefuseWhatTheyDoNotTake) {
    for (const char* args : {"check --level 3", "check --seed 1", "check --policy skilled", "layout --level 1 --seed 2",
                             "check --resources ''"}) {
        SCOPED_TRACE(args);
        auto run =
            testing_support::RunCommand(std::string(CHIMERA_SIM) + " " + args, testing_support::ErrorStream::Captured);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        // Only the program's name is looked for, so the wording of these refusals may change
        // freely.
        EXPECT_NE(run.err.find("chimera-sim: "), std::string::npos) << run.err;
    }
}

} // namespace
