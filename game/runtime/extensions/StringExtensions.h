#pragma once
#include <string>

namespace VornTemplate::Extensions {

class StringExtensions {
public:
    /// `s` split into lower-case words ("HTMLParser" gives "html parser", "Level2" gives "level 2"),
    /// or `s` unchanged when `toLowercase` is false.
    static std::string ToLowercaseNamingConvention(const std::string& s, bool toLowercase);
    /// The index of the n-th (from 1) occurrence of the one-character string `c` in `s`, or -1;
    /// n of 0 or less gives 0 for a non-empty `s`.
    static int NthIndexOf(const std::string& s, const std::string& c, int n);
};

} // namespace VornTemplate::Extensions
