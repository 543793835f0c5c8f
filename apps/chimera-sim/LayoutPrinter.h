#pragma once
// `chimera-sim layout --level N`: builds the game scene of one level asset headless and prints the
// road's length and every placed object, in placement order.
#include <filesystem>
#include <ostream>

class LayoutPrinter {
public:
    /// Prints "length L", then "<kind> <lane> <x> <y> <z> [options]" per object; false (with a line on
    /// `errors`) when the level does not load.
    static bool Print(const std::filesystem::path& root, int level, std::ostream& out, std::ostream& errors);
};
