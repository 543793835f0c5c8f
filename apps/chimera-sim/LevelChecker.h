#pragma once
// `chimera-sim check`: every data asset of a resources folder, and the gate pictures the levels need.
#include <filesystem>
#include <string>
#include <vector>

class LevelChecker {
public:
    /// Checks the game data, every level asset 1..maxLevel and the gate sprites under `root`.
    /// Returns one line per problem: "file: field: what is wrong".
    static std::vector<std::string> Check(const std::filesystem::path& root, int& levelsChecked);
};
