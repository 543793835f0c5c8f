#pragma once
// The files the game opens besides its data assets, each read as the game reads it: every model a
// readable glTF 2.0, every picture a readable PNG, the font with its atlas, and the mutant's animator
// controller with the clips it names in its model. What the game looks up by name in the models (the
// mutant's bones, a gate's syringes) is checked where the game scene is laid out (LevelChecker).
#include <filesystem>
#include <string>
#include <vector>

class FileCheck {
public:
    /// One line per file the game cannot read under the current engine's resources root and the
    /// fonts beside it: "file: what is wrong".
    static std::vector<std::string> Problems();
};
