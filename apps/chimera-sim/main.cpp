// chimera-sim: the headless tools.
//   chimera-sim check [--resources DIR]               validates every data asset and level layout; exit 1
//                                                     on a problem, warnings alone pass
//   chimera-sim layout --level N [--resources DIR]    prints the placed objects of level asset N
//   chimera-sim play --level N [--taps FILE | --policy none|random|skilled] [--seed S] [--trace FILE]
//                    [--resources DIR] [--max-seconds T]
//                                                     plays one attempt (see PlayRun.h); its last line
//                                                     says how it ended
//   chimera-sim batch --levels A-B|N [--policy none|random|skilled] --runs R [--seed S] [--jobs J]
//                     [--resources DIR] [--max-seconds T]
//                                                     plays R attempts of each level (see BatchRun.h)
//                                                     and prints what they add up to
// Bad arguments are refused with exit 2 before anything runs.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "apps/chimera-sim/BatchRun.h"
#include "apps/chimera-sim/LayoutPrinter.h"
#include "apps/chimera-sim/LevelChecker.h"
#include "apps/chimera-sim/PlayRun.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonParser.h"
#include "engine/core/Resources.h"
#include "game/levels/LevelCheck.h"

namespace {

// Writes to stderr, so stdout holds only a command's results, and returns the exit code so that
// main can end with it in one statement.
int Usage() {
    std::fprintf(stderr, "usage: chimera-sim check [--resources DIR]\n"
                         "       chimera-sim layout --level N [--resources DIR]\n"
                         "       chimera-sim play --level N [--taps FILE | --policy none|random|skilled] [--seed S]\n"
                         "                        [--trace FILE] [--resources DIR] [--max-seconds T]\n"
                         "       chimera-sim batch --levels A-B|N [--policy none|random|skilled] --runs R [--seed S]\n"
                         "                         [--jobs J] [--resources DIR] [--max-seconds T]\n");
    return 2;
}

// For an argument that is understood but not acceptable: the same exit code as Usage, with the one
// reason in place of the whole synopsis.
int Refuse(const std::string& what) {
    std::fprintf(stderr, "chimera-sim: %s\n", what.c_str());
    return 2;
}

// A whole number from min to max, the whole text.
std::optional<long long> Whole(const std::string& text, long long min, long long max) {
    // strtoll would skip leading blanks and take a plus sign, so " 5" and "+5" are turned away
    // here. The cast matters because isdigit is undefined for a negative char.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The end test refuses trailing text: "12x" stops at the x. A lone "-" converts nothing and
    // leaves end at the dash, so it fails here too.
    if (errno != 0 || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

// The number of shipped levels: maxLevel of Game Info under `resources`, read as the game reads it
// (here before any engine runs).
std::optional<int> ShippedLevels(const std::filesystem::path& resources) {
    const std::string file = (resources / "Game Info.json").string();
    try {
        std::ifstream in(file, std::ios::binary);
        // Thrown rather than printed, so a file that can't be opened takes the same way out as a
        // DataError from the parser.
        if (!in) throw engine::DataError(file, "", "the data asset \"Game Info\" is missing");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json info = engine::JsonParser::Parse(text.str(), file);
        auto found = LevelCheck::CheckGameInfo(info, file);
        // maxLevel is read only once the check has found nothing; otherwise the first finding
        // alone is printed.
        if (found.empty()) return info["maxLevel"].get<int>();
        std::fprintf(stderr, "chimera-sim: %s\n", found.front().what());
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "chimera-sim: %s\n", e.what());
    }
    // By now the reason is already on stderr, so the caller only has to choose an exit code.
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const bool playing = command == "play", batching = command == "batch";
    PlayRun::Options play;
    play.resources = engine::DefaultResourcesRoot();
    // Zero stands for "no --level given": the option accepts numbers from 1, so layout and play
    // can test for less than 1.
    play.level = 0;
    BatchRun::Options batch;
    std::string levels, policy;
    // Kept apart from batch.runs, whose value alone would not tell whether --runs was on the
    // command line.
    bool runsGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes exactly one value, so a name left last on the line, such as a bare
        // "--seed", ends in the usage text.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--resources") {
            // Options that commands share are gathered in play whichever command runs; batch
            // copies them from there after the loop.
            play.resources = value;
        } else if (arg == "--level" && !batching) {
            auto level = Whole(value, 1, 1000000);
            if (!level) return Refuse("--level takes a level asset number from 1");
            play.level = static_cast<int>(*level);
        } else if (arg == "--taps" && batching) {
            // Caught before the play branch so that batch gets this explanation instead of the
            // general usage text.
            return Refuse("--taps is for play alone: batch attempts are played by a --policy");
        } else if (arg == "--taps" && playing) {
            play.taps = value;
        } else if (arg == "--trace" && playing) {
            play.trace = value;
        } else if (arg == "--policy" && (playing || batching)) {
            auto named = PlayRun::PolicyNamed(value);
            if (!named) return Refuse("unknown policy \"" + value + "\" (expected none, random or skilled)");
            play.policy = *named;
            // The text is kept only to show that --policy was given, which play.policy can't tell
            // once it holds a value.
            policy = value;
        } else if (arg == "--seed" && (playing || batching)) {
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            auto seed = Whole(value, 0, 0xffffffffll);
            if (!seed) return Refuse("--seed takes a whole number from 0 to 4294967295");
            play.seed = static_cast<std::uint32_t>(*seed);
        } else if (arg == "--max-seconds" && (playing || batching)) {
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            // strtod also reads "inf" and "nan", hence the finiteness test. An empty value passes
            // the end test but yields 0, which the lower bound refuses.
            if (!end || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0)
                return Refuse("--max-seconds takes game seconds above 0 (at most a day)");
            play.maxSeconds = seconds;
        } else if (arg == "--levels" && batching) {
            // Only stored here: its upper limit depends on the resources folder, and --resources
            // may still follow on the line.
            levels = value;
        } else if (arg == "--runs" && batching) {
            auto runs = Whole(value, 1, 1000000);
            if (!runs)
                return Refuse("--runs takes a number of attempts per level from 1 to 1000000, not \"" + value + "\"");
            batch.runs = static_cast<int>(*runs);
            runsGiven = true;
        } else if (arg == "--jobs" && batching) {
            auto jobs = Whole(value, 1, 256);
            if (!jobs) return Refuse("--jobs takes a number of worker processes from 1 to 256, not \"" + value + "\"");
            batch.jobs = static_cast<int>(*jobs);
        } else {
            return Usage();
        }
    }
    // Tested after the loop, so the two options clash in whichever order they were given.
    if (!play.taps.empty() && !policy.empty())
        return Refuse("--taps and --policy are exclusive: the taps come from the file or from the policy");

    if (command == "check") {
        LevelChecker::Findings found = LevelChecker::Check(play.resources);
        for (const std::string& w : found.warnings) std::cout << "warning: " << w << "\n";
        for (const std::string& p : found.problems) std::cout << p << "\n";
        // Warnings have been printed by now but do not affect the exit code; a single problem
        // makes it 1.
        if (!found.problems.empty()) {
            std::cout << found.problems.size() << " problem(s) in " << play.resources.string() << "\n";
            return 1;
        }
        std::cout << "ok: Game Info, " << found.levelsChecked << " levels and the gate sprites in "
                  << play.resources.string();
        if (!found.warnings.empty()) std::cout << ", " << found.warnings.size() << " warning(s)";
        std::cout << "\n";
        return 0;
    }
    if (command == "layout") {
        if (play.level < 1) return Usage();
        return LayoutPrinter::Print(play.resources, play.level, std::cout, std::cerr) ? 0 : 1;
    }
    if (playing) {
        if (play.level < 1) return Usage();
        std::cerr.flush();
        return PlayRun::Play(play, std::cout, std::cerr) ? 0 : 1;
    }
    if (batching) {
        if (levels.empty()) return Refuse("batch needs --levels A-B (or --levels N for one level)");
        if (!runsGiven) return Refuse("batch needs --runs R, the number of attempts per level");
        // The search starts at the second character, so a leading minus stays with its number:
        // "-3" is read as one level and refused as below 1, while "2-5" splits at index 1.
        const size_t dash = levels.find('-', 1);
        // Without a dash, substr takes the whole text, so "7" gives 7 for both ends. "3-" leaves
        // an empty second half, which Whole refuses.
        auto first = Whole(levels.substr(0, dash), 1, 1000000);
        auto last = dash == std::string::npos ? first : Whole(levels.substr(dash + 1), 1, 1000000);
        if (!first || !last)
            return Refuse("--levels takes a level from 1 or a range A-B of them, not \"" + levels + "\"");
        if (*first > *last) return Refuse("--levels " + levels + " is reversed: the first level comes first");
        // The data is read only after the arguments have passed their own checks. Failing to read
        // it exits with 1, as a data problem, while a range beyond maxLevel is a bad argument and
        // exits with 2.
        std::optional<int> shipped = ShippedLevels(play.resources);
        if (!shipped) return 1;
        if (*last > *shipped)
            return Refuse("--levels " + levels + " goes beyond the " + std::to_string(*shipped) +
                          " levels of Game Info (maxLevel)");
        // Both ends lie between 1 and the shipped count here, with first no greater than last, so
        // the casts to int are exact.
        batch.firstLevel = static_cast<int>(*first);
        batch.lastLevel = static_cast<int>(*last);
        batch.policy = play.policy;
        batch.seed = play.seed;
        batch.resources = play.resources;
        batch.maxSeconds = play.maxSeconds;
        return BatchRun::Run(batch, std::cout, std::cerr) ? 0 : 1;
    }
    // An unknown command gets here when its options, if it has any, were accepted by the loop.
    return Usage();
}
