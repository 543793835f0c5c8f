#pragma once
// The strict reading of an option's value, one rule for both programs: the whole text must be the
// value, within its bounds. A bad value is an OptionRefused naming the option, what it takes and the
// value given ("--runs takes a number of attempts per level from 1 to 1000000, not \"0\""); the
// programs print it and exit 2 before anything starts.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class OptionRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OptionParser {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    /// A whole number from `min` to `max` in decimal digits (a leading "-" for a negative one);
    /// `what` says what the option counts ("a level asset number").
    static long long Whole(std::string_view option, std::string_view value, long long min, long long max,
                           std::string_view what);
    /// A finite number above `above` and at most `most`; `what` names its unit ("game seconds").
    static double Number(std::string_view option, std::string_view value, double above, double most,
                         std::string_view what);
    /// "WxH", each side a whole number from `min` to `max`.
    static Size WidthByHeight(std::string_view option, std::string_view value, int min, int max);
    /// A file's path: any text but the empty one.
    static std::string Path(std::string_view option, std::string_view value);
    /// The random seed: a whole number from 0 to 4294967295.
    static std::uint32_t Seed(std::string_view option, std::string_view value);
};
