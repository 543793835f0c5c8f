// chimera-sim: the headless tools.
//   chimera-sim check [--resources DIR]               validates every data asset and level layout; exit 1
//                                                     on a problem, warnings alone pass
//   chimera-sim layout --level N [--resources DIR]    prints the placed objects of level asset N
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/chimera-sim/LayoutPrinter.h"
#include "apps/chimera-sim/LevelChecker.h"
#include "engine/core/Resources.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: chimera-sim check [--resources DIR]\n"
                         "       chimera-sim layout --level N [--resources DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    std::filesystem::path resources = engine::DefaultResourcesRoot();
    int level = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            resources = argv[++i];
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            char* end = nullptr;
            level = static_cast<int>(std::strtol(argv[++i], &end, 10));
            if (!end || *end != '\0' || level < 1) {
                std::fprintf(stderr, "chimera-sim: --level takes a level asset number from 1\n");
                return 2;
            }
        } else {
            return Usage();
        }
    }

    if (command == "check") {
        LevelChecker::Findings found = LevelChecker::Check(resources);
        for (const std::string& w : found.warnings) std::cout << "warning: " << w << "\n";
        for (const std::string& p : found.problems) std::cout << p << "\n";
        if (!found.problems.empty()) {
            std::cout << found.problems.size() << " problem(s) in " << resources.string() << "\n";
            return 1;
        }
        std::cout << "ok: Game Info, " << found.levelsChecked << " levels and the gate sprites in "
                  << resources.string();
        if (!found.warnings.empty()) std::cout << ", " << found.warnings.size() << " warning(s)";
        std::cout << "\n";
        return 0;
    }
    if (command == "layout") {
        if (level < 1) return Usage();
        return LayoutPrinter::Print(resources, level, std::cout, std::cerr) ? 0 : 1;
    }
    return Usage();
}
