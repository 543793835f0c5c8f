// chimera-sim's tap policies and batch play as a designer runs them: the random player taps as a
// Poisson process of one tap a second, the same moments from the same seed; batch plays the very
// attempts play plays and adds them up the same whatever the number of workers; bad arguments are
// refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/chimera-sim/RandomPolicy.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using SimRun = testing_support::CommandRun;
using testing_support::Read;
using testing_support::Temp;
using testing_support::Words;

// Standard error is captured apart from standard output, because the tests compare `out` as a
// whole and look for progress and refusals in `err`.
SimRun Sim(const std::string& args) {
    return testing_support::RunCommand(std::string(CHIMERA_SIM) + " " + args, testing_support::ErrorStream::Captured);
}

// A newline at the end adds no empty last line, so "a\nb\n" gives two lines, and an empty text
// gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The tap lines of a trace.
std::vector<std::string> Taps(const std::string& trace) {
    std::vector<std::string> taps;
    // The length test comes first so that `line.size() - 4` cannot wrap below zero on a short
    // line, and it asks for something before " tap", namely the time.
    for (const std::string& line : Lines(trace))
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " tap") == 0) taps.push_back(line);
    return taps;
}

TEST(RandomPolicyTest, TapsOnceASecondOnAverageAtExponentialGaps) {
    RandomPolicy policy(11);
    std::vector<double> taps;
    const int frames = 60 * 3600; // an hour of game time
    // The policy is asked once per frame with the time at which the frame ends, in rising order.
    // It may answer more than one, and those taps are stored with equal times, so the gap between
    // them is 0.
    for (int frame = 1; frame <= frames; ++frame)
        for (int n = policy.Taps(frame / 60.0); n > 0; --n) taps.push_back(frame / 60.0);
    // 3600 expected, the standard deviation 60.
    EXPECT_GT(taps.size(), 3360u);
    // Both bounds lie four standard deviations from the mean: 3600 - 4 * 60 = 3360 and 3600 + 4 *
    // 60 = 3840.
    EXPECT_LT(taps.size(), 3840u);
    // Exponential gaps: about 1 - 1/e of them shorter than the mean, and some far longer.
    size_t shorter = 0, long4 = 0;
    // Starts at the second tap, as a gap needs a tap before it: n taps have n - 1 gaps, which is
    // the divisor of the share below.
    for (size_t i = 1; i < taps.size(); ++i) {
        shorter += taps[i] - taps[i - 1] < 1.0 ? 1 : 0;
        long4 += taps[i] - taps[i - 1] > 4.0 ? 1 : 0;
    }
    double share = static_cast<double>(shorter) / static_cast<double>(taps.size() - 1);
    // 1 - 1/e is about 0.632, so a share from about 0.602 to 0.662 passes. Evenly spaced taps
    // would give a share near 0 or 1.
    EXPECT_NEAR(share, 1.0 - std::exp(-1.0), 0.03);
    EXPECT_GT(long4, 20u); // e^-4 of them: about 66
}

TEST(RandomPolicyTest, TheSameSeedTapsInTheSameFrames) {
    // Each call builds a new policy, so nothing carries over from one list to the next. A frame is
    // listed once per tap in it, over 600 frames, ten seconds.
    auto frames = [](std::uint32_t seed) {
        RandomPolicy policy(seed);
        std::vector<int> out;
        for (int frame = 1; frame <= 600; ++frame)
            if (int n = policy.Taps(frame / 60.0)) out.insert(out.end(), static_cast<size_t>(n), frame);
        return out;
    };
    EXPECT_EQ(frames(5), frames(5));
    EXPECT_NE(frames(5), frames(6));
    // Without this, a policy that never taps for seed 5 would pass the equality above with two
    // empty lists.
    EXPECT_FALSE(frames(5).empty());
}

TEST(ChimeraBatchTest, TheRandomPolicyPlaysTheSameAttemptFromTheSameSeed) {
    fs::path a = Temp("a.trace"), b = Temp("b.trace"), c = Temp("c.trace");
    const std::string common = "play --level 2 --policy random --max-seconds 8 ";
    SimRun first = Sim(common + "--seed 4 --trace " + a.string());
    SimRun again = Sim(common + "--seed 4 --trace " + b.string());
    SimRun other = Sim(common + "--seed 5 --trace " + c.string());
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    // The traces go to separate files, so a whole run is compared byte for byte and not just its
    // last line.
    EXPECT_EQ(Read(a), Read(b));
    const std::vector<std::string> taps = Taps(Read(a));
    EXPECT_GE(taps.size(), 2u) << Read(a);
    // Only the tap lines are compared, so the two seeds must differ in the taps themselves and not
    // merely somewhere in the trace.
    EXPECT_NE(taps, Taps(Read(c)));
    // The last line counts the taps the trace shows.
    EXPECT_NE(first.out.find(" taps " + std::to_string(taps.size()) + " "), std::string::npos) << first.out;
    for (const fs::path& f : {a, b, c}) fs::remove(f);
}

TEST(ChimeraBatchTest, TheTableIsTheSameOnOneAndOnFourWorkers) {
    // Two levels with two runs each make four attempts, enough to give each of four workers one.
    // The worker count is appended to the open `--jobs`.
    const std::string args = "batch --levels 1-2 --policy random --runs 2 --seed 3 --max-seconds 12 --jobs ";
    SimRun one = Sim(args + "1");
    SimRun four = Sim(args + "4");
    ASSERT_EQ(one.code, 0) << one.err;
    ASSERT_EQ(four.code, 0) << four.err;
    std::vector<std::string> a = Lines(one.out), b = Lines(four.out);
    // One line for each of the two levels, the total and the memory line. These are assertions
    // because the lines are indexed below.
    ASSERT_EQ(a.size(), 4u) << one.out;
    ASSERT_EQ(b.size(), 4u) << four.out;
    // The memory line is each run's own; the table is not.
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3), std::vector<std::string>(b.begin(), b.begin() + 3));
    // `rfind` with position 0 can match only at the start of the line, so this is a prefix test.
    EXPECT_EQ(a[0].rfind("level 1 wins ", 0), 0u) << a[0];
    EXPECT_EQ(a[1].rfind("level 2 wins ", 0), 0u) << a[1];
    EXPECT_EQ(a[2].rfind("total wins ", 0), 0u) << a[2];
    // The total line has no level number, so its values sit one word earlier than in a level's
    // line: the mean time is word 5 there and word 4 here.
    std::vector<std::string> level = Words(a[0]), total = Words(a[2]);
    ASSERT_EQ(level.size(), 12u) << a[0];
    // The labels stand at the even words and the values after them; joining the labels checks
    // their names and order in one comparison.
    EXPECT_EQ(level[2] + level[4] + level[6] + level[8] + level[10], "winsmean-timemean-tapscutsfight-time") << a[0];
    EXPECT_EQ(level[3].substr(level[3].find('/')), "/2") << a[0];
    EXPECT_EQ(total[2].substr(total[2].find('/')), "/4") << a[2];
    // Two runs of equal count per level: the total's mean is the mean of the levels'.
    EXPECT_NEAR(std::stod(total[4]), (std::stod(level[5]) + std::stod(Words(a[1])[5])) / 2.0, 0.006) << one.out;
    std::vector<std::string> memory = Words(a[3]);
    ASSERT_EQ(memory.size(), 5u) << a[3];
    EXPECT_EQ(memory[0] + memory[1] + memory[3], "memorystartend") << a[3];
    EXPECT_GT(std::stol(memory[2]), 0);
    EXPECT_GE(std::stol(memory[4]), 0);
    // Progress and speed are looked for on standard error, which leaves standard output to the
    // table and the memory line.
    EXPECT_NE(one.err.find("batch: 4/4 attempts"), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("game seconds per wall second per job"), std::string::npos) << one.err;
}

TEST(ChimeraBatchTest, AnAttemptOfABatchIsTheAttemptPlayPlays) {
    fs::path trace = Temp("one.trace");
    SimRun play = Sim("play --level 1 --policy random --seed 8 --trace " + trace.string());
    // With one level and one run, each mean in the table is the value of a single attempt, so it
    // can be held against play's last line and trace.
    SimRun batch = Sim("batch --levels 1 --policy random --runs 1 --seed 8");
    ASSERT_EQ(play.code, 0) << play.err;
    ASSERT_EQ(batch.code, 0) << batch.err;
    // play: result <r> level 1 time <s> taps <n> arms <A> head <A> legs <A> cut <pieces|-> seed 8
    std::vector<std::string> last = Words(Lines(play.out).back());
    ASSERT_EQ(last.size(), 18u) << play.out;
    // The fight time is not in play's last line, so it is taken from the trace as the time between
    // the "fight" and "end" events. -1 means that the event was not seen.
    double fight = -1.0, end = -1.0;
    for (const std::string& line : Lines(Read(trace))) {
        std::vector<std::string> w = Words(line);
        if (w.size() >= 2 && w[1] == "fight") fight = std::stod(w[0]);
        if (w.size() >= 2 && w[1] == "end") end = std::stod(w[0]);
    }
    ASSERT_GT(fight, 0.0) << "the attempt never reached the fight";
    // The pieces are joined by commas, so their number is the commas plus one: "A,B" gives 2,
    // while "-" stands for no cut and gives 0.
    int cuts = last[15] == "-" ? 0 : 1 + static_cast<int>(std::count(last[15].begin(), last[15].end(), ','));
    std::vector<std::string> level = Words(Lines(batch.out).at(0));
    ASSERT_EQ(level.size(), 12u) << batch.out;
    // Only a success counts as a win; any other result must show as 0/1.
    EXPECT_EQ(level[3], last[1] == "success" ? "1/1" : "0/1");
    EXPECT_NEAR(std::stod(level[5]), std::stod(last[5]), 0.006);
    EXPECT_NEAR(std::stod(level[7]), std::stod(last[7]), 0.05);
    EXPECT_NEAR(std::stod(level[9]), cuts, 0.006);
    // The tolerance is 0.001 wider than for the mean time, since `end` and `fight` are each
    // rounded to three decimals and can each be 0.0005 off.
    EXPECT_NEAR(std::stod(level[11]), end - fight, 0.007);
    fs::remove(trace);
}

TEST(ChimeraBatchTest, AnAttemptThatCannotStartStopsTheBatchWithItsReason) {
    fs::path copy = Temp("resources");
    // `fs::copy` without an overwrite option throws on a file that already exists, so a leftover
    // copy has to go first.
    fs::remove_all(copy);
    fs::copy(fs::path(CHIMERA_ASSETS_DIR) / "Resources", copy, fs::copy_options::recursive);
    // Levels 1 and 3 stay playable, so the batch fails on one attempt among good ones. Working on
    // a copy keeps the real assets whole.
    fs::remove(copy / "Levels/2.json");
    SimRun r = Sim("batch --levels 1-3 --runs 1 --jobs 2 --max-seconds 2 --resources " + copy.string());
    fs::remove_all(copy);
    // An attempt that fails to start exits with 1, unlike refused arguments, which exit with 2. No
    // partial table may reach standard output.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("batch: level 2 seed 1: " + (copy / "Levels/2.json").string() +
                         ": the data asset \"Levels/2\" is missing"),
              std::string::npos)
        << r.err;
    // The number before "of 3 attempts" is left out of the match, as it can depend on how far the
    // other worker has got.
    EXPECT_NE(r.err.find("of 3 attempts: a worker failed"), std::string::npos) << r.err;
}

TEST(ChimeraBatchTest, BadArgumentsAreRefusedBeforeAnythingRuns) {
    fs::path trace = Temp("refused.trace");
    fs::path taps = Temp("refused.taps");
    // The unnamed stream closes at the end of this statement, so the line is on disk before any
    // command runs. The file is well formed, which leaves the combination of options as the reason
    // for refusal.
    std::ofstream(taps) << "1.0\n";
    struct Case {
        std::string args;
        std::string expected; // on standard error
    };
    // `--taps` with `--policy` appears in both orders, and once with the policy "none", so the
    // refusal must depend neither on the order nor on which policy is named.
    const Case cases[] = {
        {"batch --levels 0-3 --runs 2", "--levels takes a level from 1 or a range A-B of them, not \"0-3\""},
        {"batch --levels 2-x --runs 2", "--levels takes a level from 1 or a range A-B of them, not \"2-x\""},
        {"batch --levels 3-1 --runs 2", "--levels 3-1 is reversed: the first level comes first"},
        {"batch --levels 1-21 --runs 2", "--levels 1-21 goes beyond the 20 levels of Game Info (maxLevel)"},
        {"batch --levels 25 --runs 2", "--levels 25 goes beyond the 20 levels of Game Info (maxLevel)"},
        {"batch --levels 1 --runs 0", "--runs takes a number of attempts per level from 1 to 1000000, not \"0\""},
        {"batch --levels 1 --runs many", "--runs takes a number of attempts per level from 1 to 1000000, not \"many\""},
        {"batch --levels 1 --runs 2 --jobs 0", "--jobs takes a number of worker processes from 1 to 256, not \"0\""},
        {"batch --levels 1 --runs 2 --policy clever", "unknown policy \"clever\" (expected none, random or skilled)"},
        {"batch --levels 1 --runs 2 --taps " + taps.string(), "--taps is for play alone"},
        {"batch --runs 2", "batch needs --levels A-B (or --levels N for one level)"},
        {"batch --levels 1-2", "batch needs --runs R"},
        {"play --level 1 --policy clever --trace " + trace.string(), "unknown policy \"clever\""},
        {"play --level 1 --policy none --taps " + taps.string() + " --trace " + trace.string(),
         "--taps and --policy are exclusive"},
        {"play --level 1 --taps " + taps.string() + " --policy random --trace " + trace.string(),
         "--taps and --policy are exclusive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        SimRun r = Sim(c.args);
        EXPECT_EQ(r.code, 2);
        // `expected` is matched as the start of the message, so a case may give only its first
        // words, as the play case with the policy "clever" does.
        EXPECT_NE(r.err.find("chimera-sim: " + c.expected), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find("batch: "), std::string::npos) << r.err; // no attempt started
        EXPECT_FALSE(fs::exists(trace));
    }
    fs::remove(taps);
}

} // namespace
