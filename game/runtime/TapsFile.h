#pragma once
// The taps file of a played attempt: one tap a line, its game time in seconds since play started
// (StartGame), in order; blank lines and "#" comments are skipped. chimera --record writes it and
// chimera-sim play --taps replays it.
#include <filesystem>
#include <string_view>
#include <vector>

class TapsFile {
public:
    /// The times of `file`, in order. Throws a DataError naming the file, "line N" and what is wrong
    /// (not a number, a negative time, a time before the one above it) for the first bad line, or
    /// the file alone when it cannot be read.
    static std::vector<double> Read(const std::filesystem::path& file);
    /// Writes `times` (seconds, 3 decimals, one a line) after a comment line holding `header`.
    /// Throws a DataError naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, const std::vector<double>& times, std::string_view header);
};
