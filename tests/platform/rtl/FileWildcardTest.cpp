/*
 * Checks MatchesFileWildcard on a table of wildcard and name pairs, covering case folding, dots,
 * "?" at various positions, runs of "*", and empty patterns.
 */
#include "platform/rtl/FileWildcard.h"

#include <gtest/gtest.h>

namespace {

struct TWildcardCase {
    std::string wildcard;
    std::string name;
    bool matches;
};

// "*.*" matches names with no dot, "*." matches only names with no extension or a trailing dot,
// and "name.*" matches bare "name". The last row puts many stars against a long run of "a" with no
// "b", so the test finishes only if such a mismatch is decided quickly.
const TWildcardCase kCases[] = {
    {"*", "anything.at.all", true},
    {"*", ".", true},
    {"*.*", "noext", true},
    {"*.*", "a.b.c", true},
    {"*.*", "..", true},
    {"*.*", ".profile", true},
    {"*.txt", "README.TXT", true},
    {"*.TXT", "a.b.txt", true},
    {"*.txt", "a.txt.bak", false},
    {"*.txt", "txt", false},
    {"*.txt", "a.txtx", false},
    {"*.", "noext", true},
    {"*.", "trailing.", true},
    {"*.", "a.b", false},
    {"name.*", "name", true},
    {"name.*", "name.ext", true},
    {"name.*", "names", false},
    {"track??.cda", "Track01.cda", true},
    {"track??.cda", "Track1.cda", true}, // "?" before "." may match nothing
    {"track??.cda", "Track.cda", true},
    {"track??.cda", "Track001.cda", false},
    {"a?", "a", true}, // ... and so may "?" at the end
    {"a?", "ab", true},
    {"a?", "abc", false},
    {"a?c", "ac", false},  // but not in the middle
    {"a?c", "a.c", false}, // "?" never matches "."
    {"a*b", "aXXb", true},
    {"a*b", "aXXbX", false},
    {"*b*", "abc", true},
    {"", "", true},
    {"", "a", false},
    {"caf\xC9.*", "caf\xE9.mp3", true}, // Windows-1252 letters fold too
    {"**.*", "x", true},
    {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
};

TEST(FileWildcard, MatchesAsWindowsDid)
{
    // The failure message shows the pattern and name as "wildcard ~ name".
    for (const TWildcardCase& c : kCases)
        EXPECT_EQ(MatchesFileWildcard(c.name, c.wildcard), c.matches) << c.wildcard << " ~ " << c.name;
}

} // namespace
