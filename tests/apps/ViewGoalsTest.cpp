// What the player sees of the mutant and the enemy over whole attempts, read from chimera's view
// report on small pictures of three screen shapes: through the run the mutant shows whole on the
// screen, tall enough to read while it keeps its parts, and it is never hidden but for a gate's
// passage; each injection shows the part change and each cut the part going; in the fight both
// fighters show, each tall enough to read; the launched enemy stays on the screen. The attempts are
// chimera-sim's (its taps replayed by chimera), so each row is the same attempt on every machine. Skips where no frame
// can be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

using testing_support::RunCommand;
using testing_support::Words;

struct Fighter {
    bool inScene = false;
    float visible = 0.0f, onScreen = 0.0f, height = 0.0f;
};

struct Frame {
    double time = 0.0;
    std::string game, status;
    Fighter mutant, enemy;
};

Fighter FighterAt(const std::vector<std::string>& w, size_t at) {
    Fighter f;
    if (w[at + 1] == "-") return f;
    f.inScene = true;
    f.visible = std::stof(w[at + 1]);
    f.onScreen = std::stof(w[at + 2]);
    if (w[at + 3] != "-") f.height = std::stof(w[at + 6]) - std::stof(w[at + 4]);
    return f;
}

std::vector<Frame> ReadReport(const std::filesystem::path& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto w = Words(line);
        if (w.size() != 18) {
            ADD_FAILURE() << "a report line of " << w.size() << " fields: " << line;
            continue;
        }
        frames.push_back({std::stod(w[1]), w[2], w[3], FighterAt(w, 4), FighterAt(w, 11)});
    }
    return frames;
}

/// The game times of the trace's lines of `event` whose last word is `last` (any, when empty).
std::vector<double> TimesOf(const std::filesystem::path& trace, const std::string& event,
                            const std::string& last = "") {
    std::vector<double> times;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto w = Words(line);
        if (w.size() >= 2 && w[1] == event && (last.empty() || w.back() == last)) times.push_back(std::stod(w[0]));
    }
    return times;
}
/// The game time of the trace's first line of `event`, -1 when there is none.
double TimeOf(const std::filesystem::path& trace, const std::string& event) {
    const std::vector<double> times = TimesOf(trace, event);
    return times.empty() ? -1.0 : times.front();
}

struct Row {
    int level;
    const char* policy;
    int seed;
    int width, height; // a phone's shape, small
    bool whole;        // a skilled attempt: the body keeps its parts and fights (else neither is checked)
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << "level " << row.level << ", " << row.policy << " seed " << row.seed << ", " << row.width << "x"
        << row.height;
}

class ViewGoalsTest : public testing::TestWithParam<Row> {};

TEST_P(ViewGoalsTest, TheFightersStayInSight) {
    const Row& row = GetParam();
    const std::string name = "view-" + std::to_string(row.level) + "-" + std::to_string(row.width);
    auto taps = testing_support::Temp(name + ".taps"), trace = testing_support::Temp(name + ".trace"),
         report = testing_support::Temp(name + ".view");
    auto sim = RunCommand(std::string("\"") + CHIMERA_SIM + "\" play --level " + std::to_string(row.level) +
                              " --policy " + row.policy + " --seed " + std::to_string(row.seed) + " --taps-out \"" +
                              taps.string() + "\" --trace \"" + trace.string() + "\"",
                          testing_support::ErrorStream::Merged);
    ASSERT_EQ(sim.code, 0) << sim.out;
    // Every third frame is enough to see a passage of a tenth of a second.
    auto run = RunCommand(std::string("\"") + CHIMERA_EXECUTABLE + "\" --offscreen --level " +
                              std::to_string(row.level) + " --seed " + std::to_string(row.seed) + " --taps \"" +
                              taps.string() + "\" --frames 4000 --size " + std::to_string(row.width) + "x" +
                              std::to_string(row.height) + " --view-every 3 --view-report \"" + report.string() + "\"",
                          testing_support::ErrorStream::Merged);
    if (run.out.find("no frame can be drawn here") != std::string::npos) GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<Frame> frames = ReadReport(report);
    const double fight = TimeOf(trace, "fight"), punch = TimeOf(trace, "punch"), launch = TimeOf(trace, "launch"),
                 rest = TimeOf(trace, "rest");
    const std::vector<double> injections = TimesOf(trace, "gate", "injected"), changes = TimesOf(trace, "transform"),
                              cuts = TimesOf(trace, "cut");
    for (const auto& f : {taps, trace, report}) std::filesystem::remove(f);

    // The run, up to the hand-over to the arena.
    int runFrames = 0, shown = 0, whole = 0;
    double hiddenFrom = -1.0, longestHidden = 0.0;
    for (const Frame& f : frames) {
        if (f.game != "Play" || f.status == "ToFinal" || !f.mutant.inScene) continue;
        ++runFrames;
        shown += f.mutant.visible >= 0.7f;
        whole += f.mutant.onScreen >= 0.999f;
        if (row.whole) {
            EXPECT_GE(f.mutant.height, 0.15f) << "the mutant's height at " << f.time << " s";
        }
        if (f.mutant.visible < 0.5f && hiddenFrom < 0.0) hiddenFrom = f.time;
        if (f.mutant.visible >= 0.5f && hiddenFrom >= 0.0) {
            longestHidden = std::max(longestHidden, f.time - hiddenFrom);
            hiddenFrom = -1.0;
        }
    }
    ASSERT_GT(runFrames, 100);
    EXPECT_GE(shown, runFrames * 95 / 100) << "of " << runFrames << " frames of the run, the mutant at least 0.7 seen";
    EXPECT_LE(longestHidden, 0.15) << "seconds the mutant was more than half hidden";
    EXPECT_GE(whole, runFrames * 98 / 100)
        << "of " << runFrames << " frames of the run, the mutant whole on the screen";
    // Each injection, from the gate's meeting to half a second after the part changes: the player
    // watches the part change.
    ASSERT_FALSE(injections.empty());
    for (double injected : injections) {
        const auto change = std::lower_bound(changes.begin(), changes.end(), injected);
        ASSERT_NE(change, changes.end()) << "no part change after the injection at " << injected;
        for (const Frame& f : frames)
            if (f.time >= injected && f.time <= *change + 0.5 && f.game == "Play" && f.mutant.inScene) {
                EXPECT_GE(f.mutant.visible, 0.8f) << "the injection at " << injected << " s, seen at " << f.time;
            }
    }

    // Each cut, to half a second after it: the player sees the part go.
    for (double cut : cuts)
        for (const Frame& f : frames)
            if (f.time >= cut && f.time <= cut + 0.5 && f.game == "Play" && f.mutant.inScene) {
                EXPECT_GE(f.mutant.visible, 0.8f) << "the cut at " << cut << " s, seen at " << f.time;
            }
    if (!row.whole) return;

    // The fight, from "FIGHT!" to the finishing punch.
    ASSERT_GT(fight, 0.0);
    ASSERT_GT(punch, fight);
    int fightFrames = 0;
    for (const Frame& f : frames) {
        if (f.time < fight || f.time > punch) continue;
        ++fightFrames;
        SCOPED_TRACE(f.time);
        EXPECT_GE(f.mutant.visible, 0.6f);
        EXPECT_GE(f.enemy.visible, 0.6f);
        EXPECT_GE(f.mutant.height, 0.2f);
        EXPECT_GE(f.enemy.height, 0.2f);
    }
    EXPECT_GT(fightFrames, 10);

    // The launch: the enemy on the screen in nine flight frames of ten.
    if (launch > 0.0 && rest > launch) {
        int flight = 0, onScreen = 0;
        for (const Frame& f : frames) {
            if (f.time < launch || f.time > rest) continue;
            ++flight;
            onScreen += f.enemy.onScreen > 0.0f;
        }
        EXPECT_GE(onScreen, flight * 9 / 10) << "of " << flight << " frames of the flight";
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndShapes, ViewGoalsTest,
                         testing::Values(Row{1, "skilled", 1, 90, 160, true},   // 9:16
                                         Row{20, "skilled", 1, 72, 160, true},  // 9:20
                                         Row{10, "skilled", 1, 120, 160, true}, // 3:4
                                         // A saw takes the head as the bed bends to toss the body.
                                         Row{6, "random", 1, 72, 160, false}),
                         [](const testing::TestParamInfo<Row>& info) {
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
