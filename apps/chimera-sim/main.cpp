// chimera-sim: the headless tools.
//   chimera-sim check [--resources DIR]               validates every data asset and level layout; exit 1
//                                                     on a problem, warnings alone pass
//   chimera-sim layout --level N [--resources DIR]    prints the placed objects of level asset N
//   chimera-sim play --level N [--taps FILE] [--seed S] [--trace FILE] [--resources DIR] [--max-seconds T]
//                                                     plays one attempt (see PlayRun.h); its last line
//                                                     says how it ended
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/chimera-sim/LayoutPrinter.h"
#include "apps/chimera-sim/LevelChecker.h"
#include "apps/chimera-sim/PlayRun.h"
#include "engine/core/Resources.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: chimera-sim check [--resources DIR]\n"
                         "       chimera-sim layout --level N [--resources DIR]\n"
                         "       chimera-sim play --level N [--taps FILE] [--seed S] [--trace FILE] [--resources DIR]\n"
                         "                        [--max-seconds T]\n");
    return 2;
}

int Refuse(const char* what) {
    std::fprintf(stderr, "chimera-sim: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    bool playing = command == "play";
    PlayRun::Options play;
    play.resources = engine::DefaultResourcesRoot();
    play.level = 0;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--resources" && hasValue) {
            play.resources = argv[++i];
        } else if (arg == "--level" && hasValue) {
            long level = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || level < 1 || level > 1000000)
                return Refuse("--level takes a level asset number from 1");
            play.level = static_cast<int>(level);
        } else if (playing && arg == "--taps" && hasValue) {
            play.taps = argv[++i];
        } else if (playing && arg == "--trace" && hasValue) {
            play.trace = argv[++i];
        } else if (playing && arg == "--seed" && hasValue) {
            unsigned long long seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end != '\0' || argv[i][0] == '-' || seed > 0xffffffffull)
                return Refuse("--seed takes a whole number from 0 to 4294967295");
            play.seed = static_cast<std::uint32_t>(seed);
        } else if (playing && arg == "--max-seconds" && hasValue) {
            double seconds = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0)
                return Refuse("--max-seconds takes game seconds above 0 (at most a day)");
            play.maxSeconds = seconds;
        } else {
            return Usage();
        }
    }

    if (command == "check") {
        LevelChecker::Findings found = LevelChecker::Check(play.resources);
        for (const std::string& w : found.warnings) std::cout << "warning: " << w << "\n";
        for (const std::string& p : found.problems) std::cout << p << "\n";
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
    return Usage();
}
