// Whole attempts of two shipped levels played headless to their end: tapping fast through the run and
// the fight wins each (the arena, the fight, the blows, the punch, the launch, the rest, the success,
// and the level keys advanced once); never tapping loses the fight and leaves the keys as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Temp;

// The trace's events in order, without their times and without the run's own busy lines.
std::vector<std::string> Events(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // Cuts through the first space, so "0.000 status Menu" becomes "status Menu". A line
        // without a space is kept whole, since npos + 1 is 0.
        std::string event = line.substr(line.find(' ') + 1);
        // Matched as prefixes. None of these words begins another, so an event is added at most
        // once.
        for (const char* kept : {"arena", "fight", "damage", "punch", "launch", "rest", "status", "end"})
            if (event.rfind(kept, 0) == 0) out.push_back(event);
    }
    return out;
}

std::string Play(const std::string& args, int& code) {
    testing_support::CommandRun run = testing_support::RunCommand(std::string(CHIMERA_SIM) + " play " + args);
    code = run.code;
    return run.out;
}

// Gives the number of events when none matches. In EXPECT_LT(IndexOf(a), IndexOf(b)) a missing a
// therefore fails the check, as nothing is greater than that number.
size_t IndexOf(const std::vector<std::string>& events, const std::string& prefix) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].rfind(prefix, 0) == 0) return i;
    return events.size();
}

TEST(FinalPlayTest, TappingFastWinsTwoShippedLevelsAndNeverTappingLosesThem) {
    struct Case {
        int level;
        const char* name;
        double tapEvery; // 0: no taps
        const char* result;
        const char* end;
    } cases[] = {
        {1, "tapping fast", 0.1, "result success level 1", "end success next_level 2 next_levelSc 2"},
        {1, "never tapping", 0.0, "result fail level 1", "end fail next_level 1 next_levelSc 1"},
        {6, "tapping fast", 0.1, "result success level 6", "end success next_level 7 next_levelSc 7"},
        {6, "never tapping", 0.0, "result fail level 6", "end fail next_level 6 next_levelSc 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.name);
        fs::path taps = Temp("taps.txt"), trace = Temp("trace.txt");
        {
            std::ofstream t(taps);
            if (c.tapEvery > 0)
                for (int i = 1; i * c.tapEvery <= 90.0; ++i) t << i * c.tapEvery << "\n";
        }
        int code = 0;
        std::string out = Play("--level " + std::to_string(c.level) + " --seed 1 --max-seconds 90 --taps " +
                                   taps.string() + " --trace " + trace.string(),
                               code);
        ASSERT_EQ(code, 0) << out;
        EXPECT_EQ(out.rfind(c.result, 0), 0u) << out;
        const std::vector<std::string> events = Events(trace);
        std::string all;
        for (const std::string& e : events) all += e + "\n";
        const size_t arena = IndexOf(events, "arena"), fight = IndexOf(events, "fight");
        EXPECT_LT(arena, fight) << all;
        EXPECT_LT(fight, IndexOf(events, "damage")) << all;
        if (std::string(c.result).find("success") != std::string::npos) {
            EXPECT_LT(IndexOf(events, "damage enemy"), IndexOf(events, "punch")) << all;
            EXPECT_LT(IndexOf(events, "punch"), IndexOf(events, "launch")) << all;
            EXPECT_LT(IndexOf(events, "launch"), IndexOf(events, "rest")) << all;
            EXPECT_LT(IndexOf(events, "rest"), IndexOf(events, "status Success")) << all;
        } else {
            EXPECT_EQ(IndexOf(events, "punch"), events.size()) << all;
            EXPECT_LT(IndexOf(events, "damage player"), IndexOf(events, "status Fail")) << all;
        }
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.end) << all;
        fs::remove(taps);
        fs::remove(trace);
    }
}

} // namespace
