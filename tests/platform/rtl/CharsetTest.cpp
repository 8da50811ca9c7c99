#include "platform/rtl/Charset.h"

#include <gtest/gtest.h>

namespace {

struct TCharsetCase {
    std::string win1252;
    std::string utf8;
};

// Both directions agree on these.
const TCharsetCase kBothWays[] = {
    {"", ""},
    {"plain ASCII\r\n", "plain ASCII\r\n"},
    {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"}, // é
    {"\x80", "\xE2\x82\xAC"},           // euro sign
    {"\x85", "\xE2\x80\xA6"},           // ellipsis
    {"\x99", "\xE2\x84\xA2"},           // trade mark
    {"\x9F", "\xC5\xB8"},               // Y with diaeresis
    {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(Charset, ConvertsBothWays)
{
    for (const TCharsetCase& c : kBothWays) {
        EXPECT_EQ(Win1252ToUtf8(c.win1252), c.utf8);
        EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252);
    }
}

TEST(Charset, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(Charset, CharactersWithoutAWindows1252FormBecomeQuestionMarks)
{
    const TCharsetCase cases[] = {
        {"?", "\xE2\x82\xBD"}, // rouble sign
        {"a?b",
         "a\xF0\x9F\x8E\xB5"
         "b"},             // musical note, outside the BMP
        {"?", "\xC2\x80"}, // C1 control with a 1252 character at 0x80
        {"?", "\xC2\x9F"},
    };
    for (const TCharsetCase& c : cases)
        EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
}

TEST(Charset, MalformedUtf8IsTakenByteForByte)
{
    const std::string cases[] = {
        "caf\xE9", // a Latin-1 host name
        "\xC3",    // cut-off sequence at the end
        "\xE2\x82"
        "x",                // cut-off sequence in the middle
        "\xC0\xAF",         // overlong "/"
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\x80\xBF",         // stray continuation bytes
        "\xFE\xFF",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(Utf8ToWin1252(text), text) << text;
}

} // namespace
