/*
 * Checks how command lines are split into arguments under the Windows rules, and how QuoteArgument
 * builds quoted text that splits back to the same argument. It also checks ProgramReadings, which
 * reads an unquoted program path up to each blank in turn, and the limits on how long that path
 * may be. Each table row gives a line and the exact result expected.
 */
#include "platform/win/kernel/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, SplitsByTheWindowsRules)
{
    using Args = std::vector<std::string>;
    // For the first argument a backslash is a plain character: C:\dir\"x" stays as written. After
    // it, backslashes count only before a quote. 2n of them give n backslashes and the quote opens
    // or closes quoting, while 2n+1 give n and a literal quote. For example, a\\"b c" yields a\b
    // c.
    const struct {
        const char* line;
        Args arguments;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"lame", {"lame"}},
        {"  lame  -h  ", {"lame", "-h"}},
        {"\"C:\\Program Files\\lame.exe\" -h", {"C:\\Program Files\\lame.exe", "-h"}},
        {"\"C:\\Program Files\\lame.exe\"-h", {"C:\\Program Files\\lame.exe", "-h"}},
        {"\"C:\\unclosed name", {"C:\\unclosed name"}},
        {"C:\\dir\\\"x\" y", {"C:\\dir\\\"x\"", "y"}},
        {"p \"two words\" three", {"p", "two words", "three"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\" x", {"p", "", "x"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},
        {"p a\\\\b", {"p", "a\\\\b"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p \"C:\\Music\\\\\" next", {"p", "C:\\Music\\", "next"}},
        {"p \"C:\\Music\\\" next", {"p", "C:\\Music\" next"}},
        {"p \"open", {"p", "open"}},
        {"p trailing\\", {"p", "trailing\\"}},
        {"p\ttab\t\"t a b\"", {"p", "tab", "t a b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLine, UnquotedProgramNamesAreReadUpToEachBlankInTurn)
{
    using Readings = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* line;
        Readings readings; // each program with the rest of the line behind it
    } cases[] = {
        {"", {}},
        {"  ", {}},
        {"lame", {{"lame", ""}}},
        {"C:\\Program Files\\x.exe arg",
         {{"C:\\Program", " Files\\x.exe arg"},
          {"C:\\Program Files\\x.exe", " arg"},
          {"C:\\Program Files\\x.exe arg", ""}}},
        {"  a  b\t", {{"a", "  b\t"}, {"a  b", "\t"}}},
        {"\"C:\\Program Files\\x.exe\" arg", {{"C:\\Program Files\\x.exe", " arg"}}},
        {"a \"b c\"", {{"a", " \"b c\""}, {"a \"b", " c\""}, {"a \"b c\"", ""}}},
    };
    for (const auto& c : cases) {
        Readings readings;
        // ArgumentsAt is an offset into the line, so the rest keeps its leading blanks, as in "
        // Files\x.exe arg".
        for (const TProgramReading& reading : ProgramReadings(c.line))
            readings.emplace_back(reading.Program, std::string(c.line).substr(reading.ArgumentsAt));
        EXPECT_EQ(readings, c.readings) << c.line;
    }
    const std::string line = "C:\\Program Files\\x.exe \"two words\" b";
    // Splitting from the offset of the first quote reads the rest with the argument rules, giving
    // "two words" and b.
    EXPECT_EQ(CommandLineArguments(line, line.find('"')), (std::vector<std::string>{"two words", "b"}));
}

TEST(CommandLine, ReadingsStopAtTheLongestProgramPath)
{
    // Readings end once a candidate path would grow past the longest program path. Here only "p"
    // is read, since the next blank lies after 300 blanks and 10000 letters.
    const std::string line = "p" + std::string(300, ' ') + "q" + std::string(10000, 'x') + " y";
    const std::vector<TProgramReading> readings = ProgramReadings(line);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].Program, "p");
    EXPECT_EQ(ProgramReadings(std::string(5000, 'a') + " b").size(), 0u);
    const auto Quoted = [](size_t length) { return ProgramReadings("\"" + std::string(length, 'a') + "\" b"); };
    // A quoted name of exactly kLongestProgramName is read, and one a character longer gives no
    // reading at all.
    EXPECT_EQ(Quoted(kLongestProgramName).size(), 1u);
    EXPECT_EQ(Quoted(kLongestProgramName + 1).size(), 0u);
}

TEST(CommandLine, QuotedArgumentsSplitBackToThemselves)
{
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"C:\\Program Files\\x", "\"C:\\Program Files\\x\""},
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\Music\\", "C:\\Music\\"},
        {"C:\\My Music\\", "\"C:\\My Music\\\\\""},
        {"back\\slash", "back\\slash"},
        {"\t", "\"\t\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
        const std::vector<std::string> expected = {"p", c.argument};
        EXPECT_EQ(SplitCommandLine(std::string("p ") + QuoteArgument(c.argument)), expected) << c.argument;
    }
}
