/*
 * Checks string helpers on single-byte text: trimming, case mapping (ASCII and Windows-1252),
 * ordinal and locale-style comparison, 1-based Pos, Copy, Delete and Insert with index clamping,
 * replace flags, quoting and unquoting, hex formatting, and buffer and delimiter helpers. Expected
 * values use byte escapes, so no case depends on the source file's encoding.
 */
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace std::string_literals;

TEST(StrUtils, TrimRemovesControlsAndBlanksOnlyAtTheEnds)
{
    // Trim removes bytes up to ' ' only at the ends. The inner \x01 stays, while the trailing
    // \x1F, blank and NUL go; the s literal is what keeps that NUL in the string.
    const std::string s = "\t\r\n a \x01 b\x1F \0"s;
    EXPECT_EQ(Trim(s), "a \x01 b");
    EXPECT_EQ(TrimLeft(s), "a \x01 b\x1F \0"s);
    EXPECT_EQ(TrimRight(s), "\t\r\n a \x01 b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // no-break space is above ' '
}

TEST(StrUtils, CaseMappingAsciiAndWindows1252)
{
    const std::string mixed = "ab\xE9\xFF\x9A\xDF\xF7 Z";
    // UpperCase maps ASCII only. AnsiUpperCase also maps Windows-1252 letters: \xE9 to \xC9, \xFF
    // to \x9F and \x9A to \x8A.
    EXPECT_EQ(UpperCase(mixed), "AB\xE9\xFF\x9A\xDF\xF7 Z");
    EXPECT_EQ(AnsiUpperCase(mixed), "AB\xC9\x9F\x8A\xDF\xF7 Z"); // ß and ÷ have no upper case
    EXPECT_EQ(LowerCase("AB\xC9\xD7"), "ab\xC9\xD7");
    // AnsiLowerCase maps \x8C to \x9C and \x9F to \xFF.
    EXPECT_EQ(AnsiLowerCase("AB\xC9\xD7\x8C\x9F"), "ab\xE9\xD7\x9C\xFF"); // × is no letter
}

TEST(StrUtils, CompareStrAndCompareText)
{
    struct Case {
        const char* a;
        const char* b;
        int strSign;
        int textSign;
    };
    // strSign is the ordinal order and textSign the order with ASCII case folded. For example, '_'
    // (0x5F) comes before 'a' (0x61) as bytes, but after it once 'a' is folded to 'A' (0x41).
    const Case cases[] = {
        {"abc", "abc", 0, 0},  {"abc", "ABC", 1, 0},   {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1}, {"\xE9", "\xC9", 1, 1}, // CompareText folds ASCII only
        {"a", "\x80", -1, -1},                         // bytes compare unsigned
        {"_", "a", -1, 1},                             // 'a' is compared as 'A'
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(CompareStr(c.a, c.b)), c.strSign);
        EXPECT_EQ(sign(CompareText(c.a, c.b)), c.textSign);
        EXPECT_EQ(SameText(c.a, c.b), c.textSign == 0);
    }
    // CompareStr returns the byte difference at the first mismatch. A prefix in CompareText
    // returns the length difference: 2 - 4 = -2.
    EXPECT_EQ(CompareStr("abc", "abd"), 'c' - 'd');
    EXPECT_EQ(CompareText("ab", "ABCD"), -2);
}

TEST(StrUtils, AnsiCompareTextSortsSymbolsDigitsLettersAndAccents)
{
    // The expected order of the locale: symbols, digits, letters; accents and
    // hyphens only break ties between otherwise equal texts, and a word sorts
    // before the same word with a hyphen or an apostrophe.
    const std::vector<std::string> expected = {
        " a",
        "_x",
        "~",
        "+",
        "1",
        "10",
        "2",
        "abc",
        "ab\xE7",
        "\xE0"
        "bc",
        "Abd",
        "\xC6on",
        "coop",
        "co-op",
        "were",
        "we're",
        "Zeta",
        "\xFE"
        "orn",
    };
    // Reversing and rotating the list means the sort starts from an order unlike the expected one.
    std::vector<std::string> shuffled(expected.rbegin(), expected.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    EXPECT_EQ(shuffled, expected);

    EXPECT_EQ(AnsiCompareText("\xC9t\xC9", "\xE9T\xE9"), 0);
    EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
    EXPECT_EQ(AnsiCompareText("", ""), 0);
    // An empty text sorts before "-", even though hyphens otherwise only break ties.
    EXPECT_EQ(AnsiCompareText("", "-"), -1);
    EXPECT_EQ(AnsiCompareText("b", "a"), 1);
    EXPECT_EQ(AnsiCompareText("Stra\xDF"
                              "e",
                              "Strasse"),
              1); // ß sorts as "ss", after it
    EXPECT_EQ(AnsiCompareText("Stra\xDF"
                              "e",
                              "Strast"),
              -1);
}

TEST(StrUtils, PosCopyDeleteInsertClampLikeTheRuntime)
{
    // Positions are 1-based, and 0 means not found; an empty substring also gives 0.
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("c", "abcabc"), 3);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);

    struct CopyCase {
        int index;
        int count;
        const char* result;
    };
    // Copy clamps an index below 1 to 1, so {-5, 2} gives "ab". A count past the end is cut off, a
    // count of 0 or less or an index past the end gives "", and a count of 0x7FFFFFFF must not
    // overflow when added to the index.
    const CopyCase copies[] = {
        {1, 3, "abc"}, {2, 1, "b"}, {0, 2, "ab"}, {-5, 2, "ab"},          {3, 100, "c"},
        {4, 1, ""},    {2, 0, ""},  {2, -1, ""},  {1, 0x7FFFFFFF, "abc"},
    };
    for (const CopyCase& c : copies)
        EXPECT_EQ(Copy("abc", c.index, c.count), c.result) << c.index << "," << c.count;

    struct DeleteCase {
        int index;
        int count;
        const char* result;
    };
    // Unlike Copy, Delete does nothing for an index outside 1..length or a count of 0 or less,
    // instead of clamping.
    const DeleteCase deletes[] = {
        {1, 1, "bc"}, {2, 100, "a"}, {0, 1, "abc"}, {4, 1, "abc"}, {2, 0, "abc"}, {2, -3, "abc"},
    };
    for (const DeleteCase& c : deletes) {
        std::string s = "abc";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.result) << c.index << "," << c.count;
    }

    struct InsertCase {
        int index;
        const char* result;
    };
    // Insert clamps the index into 1..length+1, so anything below 1 prepends and anything past the
    // end appends.
    const InsertCase inserts[] = {{1, "XYabc"}, {0, "XYabc"}, {-9, "XYabc"}, {3, "abXYc"}, {4, "abcXY"}, {99, "abcXY"}};
    for (const InsertCase& c : inserts) {
        std::string s = "abc";
        Insert("XY", s, c.index);
        EXPECT_EQ(s, c.result) << c.index;
    }
}

TEST(StrUtils, StringReplaceFlags)
{
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        TReplaceFlags flags;
        const char* result;
    };
    // Without rfReplaceAll only the first match is replaced, which for the ignore-case case is the
    // 'X'. Case folding here covers Windows-1252 letters too. Scanning resumes after each
    // replacement, so "aaa" gives "aa" and not "a". An empty pattern leaves the text unchanged.
    const Case cases[] = {
        {"aXbxc", "x", "--", TReplaceFlags{}, "aXb--c"},
        {"aXbxc", "x", "--", rfIgnoreCase, "a--bxc"},
        {"aXbxc", "x", "--", rfReplaceAll, "aXb--c"},
        {"aXbxc", "x", "", rfReplaceAll | rfIgnoreCase, "abc"},
        {"\xC9t\xE9", "\xE9", "e", rfReplaceAll | rfIgnoreCase, "ete"},
        {"aaa", "aa", "a", rfReplaceAll, "aa"}, // no rescanning of replaced text
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"", "a", "b", rfReplaceAll, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.result) << c.s << " " << c.from;
}

TEST(StrUtils, QuotingRoundTrips)
{
    // The quote character is placed around the text and doubled inside it.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");

    struct Case {
        const char* src;
        const char* value;
        const char* rest;
    };
    // Extraction undoubles quote pairs and leaves src just after the closing quote. Text with no
    // opening quote gives "" and leaves src unchanged, and an unterminated value takes the rest of
    // src.
    const Case cases[] = {
        {"\"a\"\"b\",c", "a\"b", ",c"},
        {"\"\"", "", ""},
        {"\"unterminated", "unterminated", ""},
        {"\"ends in doubled\"\"", "ends in doubled\"", ""},
        {"plain", "", "plain"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string_view src = c.src;
        EXPECT_EQ(AnsiExtractQuotedStr(src, '"'), c.value) << c.src;
        EXPECT_EQ(src, c.rest) << c.src;
    }
    // Quoting and then extracting gives back the original text and consumes the whole quoted
    // string.
    for (const char* text : {"", "\"", "a\"\"b", "plain"}) {
        const std::string quoted = AnsiQuotedStr(text, '"');
        std::string_view src = quoted;
        EXPECT_EQ(AnsiExtractQuotedStr(src, '"'), text);
        EXPECT_TRUE(src.empty());
    }
}

TEST(StrUtils, IntToHexUsesThirtyTwoBitsAndPads)
{
    // Digits is a minimum width that pads but never truncates. Negative values print as 32-bit
    // two's complement: -2 padded to 10 gives 00FFFFFFFE.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0x12345, 2), "12345");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 4), "FFFFFFFF");
    EXPECT_EQ(IntToHex(-2, 10), "00FFFFFFFE");
}

TEST(StrUtils, BufferAndCharacterHelpers)
{
    const char buffer[6] = {'a', 'b', '\0', 'c', 'd', 'e'};
    // StrPas stops at the first NUL. With a length, it stops at the NUL or at the length,
    // whichever comes first, and a null pointer gives "".
    EXPECT_EQ(StrPas(buffer), "ab");
    EXPECT_EQ(StrPas(nullptr), "");
    EXPECT_EQ(StrPas(buffer, 2), "ab");
    EXPECT_EQ(StrPas(buffer + 3, 3), "cde"); // no NUL inside: the whole buffer
    EXPECT_EQ(StrPas(nullptr, 4), "");

    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");

    // LastDelimiter returns the 1-based position of the last character from the set: in
    // C:\dir\file.txt the second backslash is at 7.
    EXPECT_EQ(LastDelimiter("\\:", "C:\\dir\\file.txt"), 7);
    EXPECT_EQ(LastDelimiter(".", "noext"), 0);
    // IsDelimiter uses a 1-based index and is false for indexes outside the string, such as 0 or
    // 4.
    EXPECT_TRUE(IsDelimiter("\\", "a\\b", 2));
    EXPECT_FALSE(IsDelimiter("\\", "a\\b", 1));
    EXPECT_FALSE(IsDelimiter("\\", "a\\b", 0));
    EXPECT_FALSE(IsDelimiter("\\", "a\\b", 4));
}
