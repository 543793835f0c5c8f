#pragma once
// `chimera-sim check`: every data asset of a resources folder, each level as the game scene lays it
// out (with every line its laying out logs), the gate pictures the levels need, and every other file
// the game opens (FileCheck).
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

    /// Checks the game data, every level asset 1..maxLevel, the gate sprites and the files the game
    /// opens under `root` (the fonts beside it).
    static Findings Check(const std::filesystem::path& root);
};
