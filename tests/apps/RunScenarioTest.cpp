// Whole runs of two shipped levels through chimera-sim play with fixed taps: the gates the mutant
// meets, in order, injected or refused, the parts they change, and the last line's body. Each attempt
// runs whole, with no taps in the arena: the first level's enemy is weak enough to lose even so, the
// second's wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Temp;

struct Attempt {
    std::string lastLine;
    std::vector<std::string> gates;  // "gate ..." and "transform ..." lines, without their times
    std::vector<std::string> ending; // "best ..." and "fail-reason ..." lines, without their times
};

Attempt Play(int level, const std::string& taps) {
    fs::path tapsFile = Temp("taps"), trace = Temp("trace");
    std::ofstream(tapsFile) << taps;
    std::string command = std::string(CHIMERA_SIM) + " play --level " + std::to_string(level) + " --taps " +
                          tapsFile.string() + " --trace " + trace.string();
    const std::string out = testing_support::RunCommand(command).out;
    Attempt run;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) run.lastLine = line;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("gate ", 0) == 0 || event.rfind("transform ", 0) == 0) run.gates.push_back(event);
        if (event.rfind("best ", 0) == 0 || event.rfind("fail-reason ", 0) == 0) run.ending.push_back(event);
    }
    fs::remove(tapsFile);
    fs::remove(trace);
    return run;
}

TEST(RunScenarioTest, LevelOneMeetsEveryGateAndRefusesTheOneMetAsAThrowBegins) {
    // Over to the first gate, back, and a throw just as the head gate arrives.
    Attempt run = Play(1, "0.33\n3.3\n7.15\n");
    EXPECT_EQ(run.gates, (std::vector<std::string>{"gate Arms:Rhino injected", "transform Arms Human Rhino",
                                                   "gate Head:Rhino refused", "gate Legs:Rhino injected",
                                                   "transform Legs Human Rhino"}));
    EXPECT_EQ(run.lastLine, "result success level 1 time 35.500 taps 3 arms Rhino head Human legs Rhino cut - seed 1");
    ASSERT_EQ(run.ending.size(), 1u);
    EXPECT_EQ(run.ending[0].rfind("best 1 ", 0), 0u) << run.ending[0];
    EXPECT_NE(run.ending[0].find(" new"), std::string::npos) << run.ending[0]; // a fresh store: the first best
}

TEST(RunScenarioTest, LevelTwoTurnsEveryPartAndTheArmsTwice) {
    // The first gate on the left as the run starts, over for the second once the saw in the right
    // lane has gone by, back for the third, over for the last.
    Attempt run = Play(2, "4.08\n9.67\n13.53\n");
    EXPECT_EQ(run.gates, (std::vector<std::string>{"gate Arms:Eagle injected", "transform Arms Human Eagle",
                                                   "gate Head:Eagle injected", "transform Head Human Eagle",
                                                   "gate Legs:Eagle injected", "transform Legs Human Eagle",
                                                   "gate Arms:Shark injected", "transform Arms Eagle Shark"}));
    EXPECT_EQ(run.lastLine, "result fail level 2 time 35.350 taps 3 arms Shark head Eagle legs Eagle cut - seed 1");
    EXPECT_EQ(run.ending, std::vector<std::string>{"fail-reason knocked-out"});
}

} // namespace
