#pragma once
// `chimera-sim check`: every data asset of a resources folder, each level as the game scene lays it
// out, and the gate pictures the levels need.
#include <filesystem>
#include <string>
#include <vector>

class LevelChecker {
public:
    /// One line each: "file: field: what is wrong".
    struct Findings {
        /// What the game refuses, or places as no designer means.
        std::vector<std::string> problems;
        /// What the game accepts but changes.
        std::vector<std::string> warnings;
        int levelsChecked = 0;
    };

    /// Checks the game data, every level asset 1..maxLevel and the gate sprites under `root`.
    static Findings Check(const std::filesystem::path& root);
};
