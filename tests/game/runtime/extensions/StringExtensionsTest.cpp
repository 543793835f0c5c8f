// Naming convention through PCRE2's extended mode, and the n-th index of a character.
#include <gtest/gtest.h>

#include "game/runtime/extensions/StringExtensions.h"

using VornTemplate::Extensions::StringExtensions;

namespace {

// Runs two string helpers over tables of worked answers: splitting a name into lower-case words,
// and finding where the n-th match of a character starts.
struct NamingCase {
    const char* in;
    const char* out;
};

TEST(StringExtensions, ToLowercaseNamingConventionSplitsWords) {
    const NamingCase cases[] = {
        {"PlayerHealthUI", "player health ui"},
        {"HTMLParser", "html parser"},
        {"Level2", "level 2"},
        {"myVariableName", "my variable name"},
        {"A B", "a   b"},
        {"", ""},
        {"lower", "lower"},
        {"ABC", "abc"},
    };
    for (const NamingCase& c : cases)
        EXPECT_EQ(StringExtensions::ToLowercaseNamingConvention(c.in, true), c.out) << c.in;
    // With the flag off, the name comes back unchanged.
    EXPECT_EQ(StringExtensions::ToLowercaseNamingConvention("PlayerHealthUI", false), "PlayerHealthUI");
}

struct IndexCase {
    const char* s;
    const char* c;
    int n;
    int expected;
};

TEST(StringExtensions, NthIndexOf) {
    // Counting starts at one, so the second "." of "a.b.c" is at index 3. A count of zero or less
    // gives 0 even without a match, and a two-character string finds nothing.
    const IndexCase cases[] = {
        {"a.b.c", ".", 2, 3}, {"a.b.c", ".", 3, -1}, {"abc", "bc", 1, -1}, {"a.b.c", ".", 1, 1},
        {"abc", "a", 0, 0},   {"abc", "x", -1, 0},   {"", ".", 1, -1},     {"..", ".", 2, 1},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(StringExtensions::NthIndexOf(c.s, c.c, c.n), c.expected) << c.s << " " << c.c << " " << c.n;
}

} // namespace
