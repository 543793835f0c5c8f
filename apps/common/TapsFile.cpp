/*
 * Reads and writes the text form of an attempt. Read strips each line of its comment and outer
 * blanks, then takes it as the menu-frames entry or as a tap time, stopping with a DataError at
 * the first bad one. Write puts the entries in the order that Read demands.
 */
#include "apps/common/TapsFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/DataError.h"
#include "game/runtime/GameTrace.h"

namespace {

constexpr std::string_view kMenuFrames = "menu-frames";
// An hour of menu: more is a slip of the pen.
constexpr long kMostMenuFrames = 60L * 60 * 60;

// Dropping "\r" as well lets files with Windows line ends read the same.
std::string Trimmed(std::string s) {
    const char* space = " \t\r";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

TapsFile::Attempt TapsFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::DataError(file.string(), "", "cannot be read");
    Attempt attempt;
    std::vector<double>& times = attempt.taps;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line; "1.5 # jump" becomes
        // "1.5".
        std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        std::string where = "line " + std::to_string(number);
        // Compares the whole first word, so "menu-framesX 3" falls through to the time parsing and
        // is refused there.
        if (text.substr(0, text.find_first_of(" \t")) == kMenuFrames) {
            if (attempt.menuFrames || !times.empty())
                throw engine::DataError(file.string(), where,
                                        "\"menu-frames\" belongs on the first line, before the taps");
            // With no number after the word, this is empty, which the check below refuses.
            std::string count = Trimmed(text.substr(kMenuFrames.size()));
            errno = 0;
            char* end = nullptr;
            long frames = std::strtol(count.c_str(), &end, 10);
            if (count.empty() || end != count.c_str() + count.size() || errno == ERANGE || frames < 0 ||
                frames > kMostMenuFrames)
                throw engine::DataError(file.string(), where,
                                        "\"" + count + "\" is not a count of frames (0 to " +
                                            std::to_string(kMostMenuFrames) + ")");
            attempt.menuFrames = frames;
            continue;
        }
        errno = 0;
        char* end = nullptr;
        double t = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(t))
            throw engine::DataError(file.string(), where, "\"" + text + "\" is not a time in seconds");
        if (t < 0.0) throw engine::DataError(file.string(), where, "the time " + text + " is negative");
        // Equal times pass: 1.5 after 1.5 is kept as a second tap, 1.4 is refused.
        if (!times.empty() && t < times.back())
            throw engine::DataError(file.string(), where,
                                    "the time " + text + " comes before the time above it (" +
                                        GameTrace::Seconds(times.back()) + "); taps are listed in order");
        times.push_back(t);
    }
    // getline ends the loop on a read error just as at the end of the file; bad() tells them
    // apart.
    if (in.bad()) throw engine::DataError(file.string(), "", "cannot be read");
    return attempt;
}

void TapsFile::Write(const std::filesystem::path& file, const Attempt& attempt, std::string_view header) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) throw engine::DataError(file.string(), "", "cannot be written");
    // The header must be a single line, as only its start gets the "#".
    out << "# " << header << "\n";
    if (attempt.menuFrames) out << kMenuFrames << " " << *attempt.menuFrames << "\n";
    for (double t : attempt.taps) out << GameTrace::Seconds(t) << "\n";
    // Pushes buffered text out now, so that a failed write shows in the check below instead of
    // going unnoticed in the destructor.
    out.flush();
    if (!out) throw engine::DataError(file.string(), "", "cannot be written");
}
