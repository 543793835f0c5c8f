// chimera-sim play as a tester runs it: the last line's form, the same bytes from the same level,
// seed and taps, the taps file refused before the run starts (and a recorded PLAY press with no menu up), and the stop
// after --max-seconds.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using PlayRun = testing_support::CommandRun;
using testing_support::Read;
using testing_support::Temp;
using testing_support::Words;

PlayRun Play(const std::string& args) {
    return testing_support::RunCommand(std::string(CHIMERA_SIM) + " play " + args,
                                       testing_support::ErrorStream::Captured);
}

std::string LastLine(const std::string& out) {
    std::string s = out;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
}

// "12.345": digits, a point and three digits.
bool IsSeconds(const std::string& s) {
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || s.size() != dot + 4) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// "<seconds> <event>[ <details>]", the event in lower case, single spaces.
bool IsTraceLine(const std::string& line) {
    std::vector<std::string> w = Words(line);
    if (w.size() < 2 || !IsSeconds(w[0]) || line.find("  ") != std::string::npos || line.back() == ' ') return false;
    for (char c : w[1])
        if (!std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

fs::path TapsFile(const std::string& name, const std::string& text) {
    fs::path file = Temp(name);
    std::ofstream(file) << text;
    return file;
}

TEST(ChimeraPlayTest, TheSameLevelSeedAndTapsWriteTheSameBytes) {
    fs::path taps = TapsFile("taps.txt", "# three taps\n0.54\n1.07  # a second\n2.42\n");
    fs::path a = Temp("a.trace"), b = Temp("b.trace");
    std::string common = "--level 2 --seed 7 --max-seconds 4 --taps " + taps.string() + " --trace ";
    PlayRun first = Play(common + a.string());
    PlayRun second = Play(common + b.string());
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    std::string trace = Read(a);
    EXPECT_EQ(trace, Read(b));
    // Every line is "<seconds, 3 decimals> <event>[ <details>]"; the taps land at their frames.
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) EXPECT_TRUE(IsTraceLine(line)) << line;
    EXPECT_EQ(trace.rfind("0.000 status Menu\n0.000 status Play\n", 0), 0u) << trace;
    for (const char* tap : {"\n0.550 tap\n", "\n1.083 tap\n", "\n2.433 tap\n"})
        EXPECT_NE(trace.find(tap), std::string::npos) << tap << " in\n" << trace;
    // The saw in the right lane takes the head off the mutant resting on the right thrower.
    EXPECT_NE(trace.find("\n3.750 cut Head None Saw\n"), std::string::npos) << trace;
    EXPECT_EQ(LastLine(first.out),
              "result timeout level 2 time 4.000 taps 3 arms Eagle head Human legs Human cut Head seed 7");
    for (const fs::path& f : {taps, a, b}) fs::remove(f);
}

TEST(ChimeraPlayTest, TheLastLineSaysHowTheRunEnded) {
    PlayRun r = Play("--level 5 --max-seconds 1.5");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> w = Words(LastLine(r.out));
    ASSERT_EQ(w.size(), 18u) << r.out;
    const std::set<std::string> results = {"success", "fail", "timeout"};
    const std::set<std::string> animals = {"Rhino", "Eagle", "Shark", "Crab", "Human"};
    EXPECT_EQ(w[0], "result");
    EXPECT_TRUE(results.count(w[1])) << w[1];
    EXPECT_EQ(w[2] + " " + w[3], "level 5");
    EXPECT_EQ(w[4], "time");
    EXPECT_TRUE(IsSeconds(w[5])) << w[5];
    EXPECT_EQ(w[6], "taps");
    EXPECT_EQ(w[8] + w[10] + w[12] + w[14], "armsheadlegscut");
    for (size_t i : {9u, 11u, 13u}) EXPECT_TRUE(animals.count(w[i])) << w[i];
    const char* pieces = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ,";
    EXPECT_TRUE(w[15] == "-" || w[15].find_first_not_of(pieces) == std::string::npos) << w[15];
    EXPECT_EQ(w[16] + " " + w[17], "seed 1") << "the default seed, named";
    EXPECT_NE(r.out.find(" time 1.500 taps 0 "), std::string::npos) << r.out;
}

TEST(ChimeraPlayTest, ABadTapsFileIsRefusedBeforeTheRunStarts) {
    struct Case {
        const char* text;
        const char* expected; // on standard error, after the file's name
    };
    const Case cases[] = {
        {"0.5\nsoon\n", ": line 2: \"soon\" is not a time in seconds"},
        {"# fine\n-1\n", ": line 2: the time -1 is negative"},
        {"1\n3\n\n2\n", ": line 4: the time 2 comes before the time above it (3.000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::path taps = TapsFile("bad.txt", c.text);
        fs::path trace = Temp("bad.trace");
        PlayRun r = Play("--level 1 --taps " + taps.string() + " --trace " + trace.string());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(taps.string() + c.expected), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("result"), std::string::npos) << r.out; // no run
        EXPECT_FALSE(fs::exists(trace));
        fs::remove(taps);
    }
    // A recorded press of PLAY in a frame with no menu up (the level's first) starts nothing.
    fs::path early = TapsFile("early.txt", "menu-frames 0\n0.5\n");
    PlayRun r = Play("--level 1 --taps " + early.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(early.string() + ": menu-frames: the menu's PLAY button was not there to press in frame 0"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("result"), std::string::npos) << r.out;
    fs::remove(early);
    EXPECT_EQ(Play("--level 1 --max-seconds 0").code, 2);
    EXPECT_EQ(Play("--level 1 --seed -3").code, 2);
    EXPECT_EQ(Play("--level 0").code, 2);
    EXPECT_EQ(Play("--level 99").code, 2);
}

} // namespace
