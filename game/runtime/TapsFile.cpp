/*
 * Turns a text list of tap times into seconds and back. Read strips each line down to its number
 * and adds it only after the number, sign and order checks pass. Failures throw engine::DataError,
 * so a caller of Read gets the complete list or none.
 */
#include "game/runtime/TapsFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/DataError.h"
#include "game/runtime/GameTrace.h"

namespace {

std::string Trimmed(std::string s) {
    // The '\r' lets lines with CRLF ends parse too.
    const char* space = " \t\r";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

std::vector<double> TapsFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::DataError(file.string(), "", "cannot be read");
    std::vector<double> times;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        std::string where = "line " + std::to_string(number);
        // strtod sets errno on overflow but does not clear it, so an old ERANGE would reject a
        // good line.
        errno = 0;
        char* end = nullptr;
        double t = std::strtod(text.c_str(), &end);
        // The whole text must be consumed, so "1.5s" fails; isfinite rejects "inf" and "nan",
        // which strtod accepts.
        if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(t))
            throw engine::DataError(file.string(), where, "\"" + text + "\" is not a time in seconds");
        if (t < 0.0) throw engine::DataError(file.string(), where, "the time " + text + " is negative");
        // Equal times pass.
        if (!times.empty() && t < times.back())
            throw engine::DataError(file.string(), where,
                                    "the time " + text + " comes before the time above it (" +
                                        GameTrace::Seconds(times.back()) + "); taps are listed in order");
        times.push_back(t);
    }
    // getline also stops on a read error, which would otherwise look like the end.
    if (in.bad()) throw engine::DataError(file.string(), "", "cannot be read");
    return times;
}

void TapsFile::Write(const std::filesystem::path& file, const std::vector<double>& times, std::string_view header) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) throw engine::DataError(file.string(), "", "cannot be written");
    out << "# " << header << "\n";
    for (double t : times) out << GameTrace::Seconds(t) << "\n";
    // Flushing here brings a late write error into the check below.
    out.flush();
    if (!out) throw engine::DataError(file.string(), "", "cannot be written");
}
