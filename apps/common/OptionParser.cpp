/*
 * Turns the text of one command-line option into a checked value. Whole and WidthByHeight share
 * ParseWhole, Seed goes through Whole, and Number does its own floating-point reading. Each reader
 * either returns a value within its bounds or ends in Refuse, which throws, so a caller never gets
 * a half-read value.
 */
#include "apps/common/OptionParser.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Being noreturn, it lets a reader go straight on to its return after the check. `takes` must read
// on from "takes" in the message.
[[noreturn]] void Refuse(std::string_view option, std::string_view takes, std::string_view value) {
    throw OptionRefused(std::string(option) + " takes " + std::string(takes) + ", not \"" + std::string(value) + "\"");
}

// "86400", "0.5": a bound as short as it reads.
std::string Shown(double v) {
    char text[32];
    // %g keeps six significant digits, so 1234567 would show as 1.23457e+06; only the message is
    // rounded, not the comparison.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The whole text as a whole number, or nothing: no sign but a leading "-", no spaces, no trailing text,
// nothing beyond a long long.
bool ParseWhole(const std::string& text, long long& out) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses both "" (0 digits from index 0) and a lone "-" (size 1, digits from index 1).
    if (text.size() == digits) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

} // namespace

long long OptionParser::Whole(std::string_view option, std::string_view value, long long min, long long max,
                              std::string_view what) {
    long long number = 0;
    if (!ParseWhole(std::string(value), number) || number < min || number > max)
        Refuse(option, std::string(what) + " from " + std::to_string(min) + " to " + std::to_string(max), value);
    return number;
}

double OptionParser::Number(std::string_view option, std::string_view value, double above, double most,
                            std::string_view what) {
    const std::string text(value);
    char* end = nullptr;
    errno = 0;
    // strtod skips leading spaces by itself, so they are caught here; `end` then stays null, which
    // the next check refuses.
    double number = text.empty() || std::isspace(static_cast<unsigned char>(text[0]))
                        ? std::numeric_limits<double>::quiet_NaN()
                        : std::strtod(text.c_str(), &end);
    if (!end || *end != '\0' || errno != 0 || !std::isfinite(number) || number <= above || number > most)
        Refuse(option, std::string(what) + " above " + Shown(above) + " (at most " + Shown(most) + ")", value);
    return number;
}

OptionParser::Size OptionParser::WidthByHeight(std::string_view option, std::string_view value, int min, int max) {
    const std::string takes =
        "a size WxH in pixels, each side from " + std::to_string(min) + " to " + std::to_string(max);
    // Splits at the first x: "450x800" gives 450 and 800, while "1x2x3" leaves "2x3", which
    // ParseWhole refuses.
    const size_t x = value.find('x');
    long long width = 0, height = 0;
    if (x == std::string_view::npos || !ParseWhole(std::string(value.substr(0, x)), width) ||
        !ParseWhole(std::string(value.substr(x + 1)), height) || width < min || width > max || height < min ||
        height > max)
        Refuse(option, takes, value);
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::string OptionParser::Path(std::string_view option, std::string_view value) {
    if (value.empty()) Refuse(option, "a file's path", value);
    return std::string(value);
}

std::uint32_t OptionParser::Seed(std::string_view option, std::string_view value) {
    return static_cast<std::uint32_t>(Whole(option, value, 0, 0xffffffffll, "a whole number"));
}
