/*
 * Tests ShortNamesOf, which maps each name in a listing to an 8.3 alias, and IsShortName. A name
 * that is already 8.3 keeps its own form and case. Any other name becomes an upper-case base of up
 * to six characters plus "~n" and an extension of up to three characters. In these cases n follows
 * the sorted order of the long names and skips aliases that are already in the listing, so the
 * result does not depend on the listing's order.
 */
#include "platform/win/kernel/ShortNames.h"

#include <gtest/gtest.h>

TEST(ShortNames, EightThreeNamesKeepTheirFormOthersGetNumberedAliases)
{
    const std::vector<std::string> names = {
        "Long File Nice.txt", "readme.txt",    "Long File Name.txt",       "LONGFI~1.TXT", "a.b.c.d", ".profile",
        "x+y=z;[1]",          "Program Files", "\xe9t\xe9 long name.html",
    };
    const std::vector<std::string> expected = {
        "LONGFI~3.TXT", "readme.txt", "LONGFI~2.TXT", "LONGFI~1.TXT",       "ABC~1.D",
        "PROFIL~1",     "X_Y_Z_~1",   "PROGRA~1",     "\xc9T\xc9LON~1.HTM",
    };
    EXPECT_EQ(ShortNamesOf(names), expected);
}

TEST(ShortNames, AliasesDependOnTheListingNotItsOrder)
{
    std::vector<std::string> names = {"Beta version one.doc", "Beta version two.doc", "alpha"};
    const std::vector<std::string> first = ShortNamesOf(names);
    std::reverse(names.begin(), names.end());
    std::vector<std::string> second = ShortNamesOf(names);
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], "BETAVE~1.DOC");
    EXPECT_EQ(first[1], "BETAVE~2.DOC");
}

// From the tenth alias on, the base drops to five characters so that "~10" still fits within
// eight.
TEST(ShortNames, TenthAliasShortensTheBase)
{
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'j'; ++c)
        names.push_back(std::string("Document ") + c + ".text");
    const std::vector<std::string> aliases = ShortNamesOf(names);
    EXPECT_EQ(aliases[8], "DOCUME~9.TEX");
    EXPECT_EQ(aliases[9], "DOCUM~10.TEX");
}

// Short means a base of one to eight characters, at most one dot followed by a one-to-three
// character extension, and no spaces or characters such as '+'.
TEST(ShortNames, WhatCountsAsShort)
{
    for (const char* name : {"A", "ABCDEFGH.TXT", "readme.c", "X_1"})
        EXPECT_TRUE(IsShortName(name)) << name;
    for (const char* name : {"", ".", "..", "ABCDEFGHI", "A.TEXT", "A.B.C", ".ini", "A B", "a+b"})
        EXPECT_FALSE(IsShortName(name)) << name;
}
