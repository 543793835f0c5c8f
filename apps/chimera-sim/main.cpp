// chimera-sim: the headless tools.
//   chimera-sim check [--resources DIR]               validates every data asset and level layout; exit 1
//                                                     on a problem, warnings alone pass
//   chimera-sim layout --level N [--resources DIR]    prints the placed objects of level asset N
//   chimera-sim play --level N [--taps FILE | --policy none|random|skilled] [--seed S] [--trace FILE]
//                    [--taps-out FILE] [--resources DIR] [--max-seconds T]
//                                                     plays one attempt (see PlayRun.h); its last line
//                                                     says how it ended
//   chimera-sim batch --levels A-B|N [--policy none|random|skilled] --runs R [--seed S] [--jobs J]
//                     [--resources DIR] [--max-seconds T]
//                                                     plays R attempts of each level (see BatchRun.h)
//                                                     and prints what they add up to
// Bad arguments are refused with exit 2 before anything runs.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "apps/chimera-sim/BatchRun.h"
#include "apps/chimera-sim/LayoutPrinter.h"
#include "apps/chimera-sim/LevelChecker.h"
#include "apps/chimera-sim/PlayRun.h"
#include "apps/common/OptionParser.h"
#include "apps/common/ShippedLevels.h"
#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "game/levels/GameInfo.h"

namespace {

// Prints the command forms on standard error and hands back 2, so that a caller can end the
// program with "return Usage()".
int Usage() {
    std::fprintf(stderr,
                 "usage: chimera-sim check [--resources DIR]\n"
                 "       chimera-sim layout --level N [--resources DIR]\n"
                 "       chimera-sim play --level N [--taps FILE | --policy none|random|skilled] [--seed S]\n"
                 "                        [--trace FILE] [--taps-out FILE] [--resources DIR] [--max-seconds T]\n"
                 "       chimera-sim batch --levels A-B|N [--policy none|random|skilled] --runs R [--seed S]\n"
                 "                         [--jobs J] [--resources DIR] [--max-seconds T]\n");
    return 2;
}

// The counterpart of Usage for a mistake that can be named: one line on standard error instead of
// the whole list, with the same exit code 2.
int Refuse(const std::string& what) {
    std::fprintf(stderr, "chimera-sim: %s\n", what.c_str());
    return 2;
}

// maxLevel of Game Info under `resources`, or nothing with its line on standard error.
std::optional<int> Shipped(const std::filesystem::path& resources) {
    try {
        return ShippedLevels::Count(resources);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "chimera-sim: %s\n", e.what());
    }
    return std::nullopt;
}

} // namespace

// The try spans the whole body, so an OptionRefused thrown by any OptionParser call below ends in
// the handler at the bottom as one line and exit 2. The option loop therefore needs no checks of
// its own on the parsed values.
int main(int argc, char** argv) try {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const bool playing = command == "play", batching = command == "batch";
    // Holds the options that several commands share, whichever command runs: check and layout read
    // their resources from it, and batch copies the policy, seed, resources and time limit out of
    // it at the end.
    PlayRun::Options play;
    play.resources = engine::DefaultResourcesRoot();
    // 0 stands for "no --level given". The parser takes nothing below 1, so the command line
    // cannot produce it, and the tests for a level below 1 further down rely on that.
    play.level = 0;
    BatchRun::Options batch;
    std::string levels, policy;
    bool runsGiven = false;
    const bool levelled = playing || command == "layout";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes exactly one value, so an option standing last is a usage error. The
        // value is consumed here: in "play --level 3" the option is read at i = 2, its value at 3,
        // and the loop goes on at 4.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--resources") {
            play.resources = OptionParser::Path(arg, value);
        } else if (arg == "--level" && levelled) {
            play.level =
                static_cast<int>(OptionParser::Whole(arg, value, 1, GameInfo::maxLevelBound, "a level asset number"));
        } else if (arg == "--taps" && batching) {
            // Tested ahead of the play branch so that batch gets a reason of its own; otherwise it
            // would fall through to the general "takes no option" message.
            return Refuse("--taps is for play alone: batch attempts are played by a --policy");
        } else if (arg == "--taps" && playing) {
            play.taps = OptionParser::Path(arg, value);
        } else if (arg == "--trace" && playing) {
            play.trace = OptionParser::Path(arg, value);
        } else if (arg == "--taps-out" && playing) {
            play.tapsOut = OptionParser::Path(arg, value);
        } else if (arg == "--policy" && (playing || batching)) {
            auto named = PlayRun::PolicyNamed(value);
            if (!named) return Refuse("unknown policy \"" + value + "\" (expected none, random or skilled)");
            play.policy = *named;
            // The word is kept beside the parsed policy only to show that --policy was given,
            // which play.policy alone cannot tell.
            policy = value;
        } else if (arg == "--seed" && (playing || batching)) {
            play.seed = OptionParser::Seed(arg, value);
        } else if (arg == "--max-seconds" && (playing || batching)) {
            play.maxSeconds = OptionParser::Number(arg, value, 0.0, 86400.0, "game seconds");
        } else if (arg == "--levels" && batching) {
            // Kept as text and parsed after the loop, so that a refusal can quote the whole range
            // as it was typed.
            levels = value;
        } else if (arg == "--runs" && batching) {
            batch.runs =
                static_cast<int>(OptionParser::Whole(arg, value, 1, 1000000, "a number of attempts per level"));
            runsGiven = true;
        } else if (arg == "--jobs" && batching) {
            batch.jobs = static_cast<int>(OptionParser::Whole(arg, value, 1, 256, "a number of worker processes"));
        } else {
            // An option that exists but belongs to another command lands here too, such as --seed
            // with layout, because each branch above also tests the command.
            std::fprintf(stderr, "chimera-sim: %s takes no option %s\n", command.c_str(), arg.c_str());
            return Usage();
        }
    }
    // Checked after the loop so that the order of the two options on the command line makes no
    // difference.
    if (!play.taps.empty() && !policy.empty())
        return Refuse("--taps and --policy are exclusive: the taps come from the file or from the policy");

    if (command == "check") {
        LevelChecker::Findings found = LevelChecker::Check(play.resources);
        for (const std::string& w : found.warnings) std::cout << "warning: " << w << "\n";
        for (const std::string& p : found.problems) std::cout << p << "\n";
        // Only problems lead to exit 1. Warnings have been printed by now and are merely counted
        // in the closing line.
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
    // A level asked for lies within the folder's levels, or nothing starts.
    if (levelled && play.level >= 1) {
        // Shipped has already printed why the count could not be read, so an empty result just
        // ends the run, with 1 because the data failed and not the arguments.
        std::optional<int> shipped = Shipped(play.resources);
        if (!shipped) return 1;
        if (play.level > *shipped)
            return Refuse("--level " + std::to_string(play.level) + " goes beyond the " + std::to_string(*shipped) +
                          " levels of Game Info (maxLevel)");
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
        // The search starts at the second character, so a leading minus is not taken for the
        // separator. "2-5" splits at index 1 into "2" and "5"; "7" has no dash and gives the range
        // 7 to 7; "-3" stays whole and is refused as below 1.
        const size_t dash = levels.find('-', 1);
        const std::string takes = "a level from 1 or a range A-B of them";
        long long first = 0, last = 0;
        // Caught here and not by the handler of main, so that the message shows the full --levels
        // text. The parser's own wording is dropped, which is why the calls pass an empty
        // description.
        try {
            first = OptionParser::Whole("--levels", levels.substr(0, dash), 1, GameInfo::maxLevelBound, "");
            last = dash == std::string::npos
                       ? first
                       : OptionParser::Whole("--levels", levels.substr(dash + 1), 1, GameInfo::maxLevelBound, "");
        } catch (const OptionRefused&) {
            return Refuse("--levels takes " + takes + ", not \"" + levels + "\"");
        }
        if (first > last) return Refuse("--levels " + levels + " is reversed: the first level comes first");
        std::optional<int> shipped = Shipped(play.resources);
        if (!shipped) return 1;
        // Testing the last level is enough, since the first is known by now not to exceed it.
        if (last > *shipped)
            return Refuse("--levels " + levels + " goes beyond the " + std::to_string(*shipped) +
                          " levels of Game Info (maxLevel)");
        batch.firstLevel = static_cast<int>(first);
        batch.lastLevel = static_cast<int>(last);
        batch.policy = play.policy;
        batch.seed = play.seed;
        batch.resources = play.resources;
        batch.maxSeconds = play.maxSeconds;
        return BatchRun::Run(batch, std::cout, std::cerr) ? 0 : 1;
    }
    // Reached by an unknown command that came with no option or with --resources alone; any other
    // option was refused in the loop.
    return Usage();
} catch (const OptionRefused& e) {
    return Refuse(e.what());
}
