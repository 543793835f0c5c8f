/*
 * Splits joined-up names into lower-case words with PCRE2 and finds the n-th occurrence of a
 * character. The pattern is compiled on first use and shared by later calls, while each call
 * creates and frees its own match data.
 */
#include "game/runtime/extensions/StringExtensions.h"

// Must come before pcre2.h, which uses it to map the generic function names to their 8-bit
// versions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace VornTemplate::Extensions {

namespace {

// The pattern as the template stores it, line breaks and indentation included; the extended
// option makes the whitespace insignificant.
const char kNamingPattern[] = "\r\n                (?<=[A-Z])(?=[A-Z][a-z]) |"
                              "\r\n                 (?<=[^A-Z])(?=[A-Z]) |"
                              "\r\n                 (?<=[A-Za-z])(?=[^A-Za-z])";

pcre2_code* CompileNamingPattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kNamingPattern), PCRE2_ZERO_TERMINATED,
                                     PCRE2_EXTENDED, &error, &offset, nullptr);
    if (!code) throw std::logic_error("StringExtensions: the naming pattern does not compile");
    return code;
}

const pcre2_code* NamingPattern() {
    // A local static is initialised once, even when several threads make the first call together.
    static pcre2_code* code = CompileNamingPattern();
    return code;
}

} // namespace

std::string StringExtensions::ToLowercaseNamingConvention(const std::string& s, bool toLowercase) {
    if (!toLowercase) return s;
    const PCRE2_SPTR replacement = reinterpret_cast<PCRE2_SPTR>(" ");
    // Every match is an empty position, so the result is at most twice as long, plus the terminator.
    std::vector<PCRE2_UCHAR> out(s.size() * 2 + 2);
    // Goes in as the buffer's capacity and comes back as the length of the result without its
    // terminator.
    PCRE2_SIZE length = out.size();
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(NamingPattern(), nullptr);
    // The matches are empty, so each one inserts a space and no character is lost: "HTMLParser"
    // becomes "HTML Parser" and "level2Boss" becomes "level 2 Boss".
    int rc = pcre2_substitute(NamingPattern(), reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL, match, nullptr, replacement, 1, out.data(), &length);
    pcre2_match_data_free(match);
    if (rc < 0) throw std::runtime_error("StringExtensions: naming substitution failed");
    std::string result(reinterpret_cast<const char*>(out.data()), length);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& ch : result) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return result;
}

// Counts n down at each match and stops at zero: for "a.b.c", "." and 2, the matches at 1 and 3
// give 3. With a positive n, a c that is not exactly one character long gives -1.
int StringExtensions::NthIndexOf(const std::string& s, const std::string& c, int n) {
    int counter = n;
    std::size_t walked = 0;
    for (; walked < s.size(); ++walked) {
        if (c.size() == 1 && s[walked] == c[0]) --counter;
        if (counter <= 0) break;
    }
    return walked == s.size() ? -1 : static_cast<int>(walked);
}

} // namespace VornTemplate::Extensions
