// A shipped level played headless with fixed taps through its obstacles and its heal pickup: the saw
// in the right lane takes the head of the mutant resting beside it, the middle blade an arm of the
// mutant thrown across it, and the pickup in the left lane gives back the first piece cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Read;
using testing_support::Temp;

// The trace's lines of these events, without their other lines.
std::string Only(const std::string& trace, std::initializer_list<const char*> events) {
    std::istringstream lines(trace);
    std::string line, kept;
    while (std::getline(lines, line)) {
        std::string event = line.substr(line.find(' ') + 1);
        for (const char* e : events)
            if (event.rfind(std::string(e) + " ", 0) == 0 || event == e) kept += line + "\n";
    }
    return kept;
}

TEST(HazardsPlayTest, LevelTwoCutsByTheSawAndTheBladeAndHealsAtThePickup) {
    fs::path taps = Temp("taps.txt"), trace = Temp("trace.txt");
    std::ofstream(taps) << "0.54\n1.07\n2.42\n4.3\n5.9\n7.52\n";
    std::string command = std::string(CHIMERA_SIM) + " play --level 2 --seed 7 --max-seconds 10 --taps " +
                          taps.string() + " --trace " + trace.string();
    testing_support::CommandRun run = testing_support::RunCommand(command);
    const std::string& out = run.out;
    ASSERT_EQ(run.code, 0) << out;
    EXPECT_EQ(Only(Read(trace), {"cut", "heal", "pickup", "land"}), "1.000 land Right\n"
                                                                    "1.533 land Left\n"
                                                                    "2.883 land Right\n"
                                                                    "3.750 cut Head None Saw\n"
                                                                    "4.750 land Left\n"
                                                                    "6.350 land Right\n"
                                                                    "7.800 cut Arms Left Blade\n"
                                                                    "7.983 land Left\n"
                                                                    "9.767 heal Head None\n"
                                                                    "9.767 pickup\n");
    // The pickup heals the head the saw took; the arm the blade took stays off.
    EXPECT_EQ(out, "result timeout level 2 time 10.000 taps 6 arms Eagle head Human legs Human cut LeftArm seed 7\n");
    fs::remove(taps);
    fs::remove(trace);
}

} // namespace
