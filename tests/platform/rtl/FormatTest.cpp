/*
 * Covers Format over TVarRec lists: integer, real, text and pointer specifiers, width and
 * precision including "*" read from arguments, explicit "n:" indexes, and the EConvertError raised
 * for bad formats or mismatched arguments. CreateFmt is checked to build an exception of the
 * requested class.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FormatCase {
    std::string format;
    std::initializer_list<TVarRec> args;
    std::string expected;
};

void ExpectFormats(std::initializer_list<FormatCase> cases)
{
    // Failures print the format only, since arguments have no text form here.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.format, c.args), c.expected) << "format \"" << c.format << "\"";
}

} // namespace

// Precision on %d pads with zeros after the sign ("%.4d" of -5 gives "-0005"), yet "%.40d" gives
// plain "5". %u and %x treat a 32-bit argument as unsigned 32-bit and int64_t as 64-bit, so -1
// becomes FFFFFFFF or sixteen F digits.
TEST(Format, Integers)
{
    ExpectFormats({
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%D", {7}, "7"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%.4d", {-5}, "-0005"},
        {"%.2d:%.2d", {3, 7}, "03:07"},
        {"%2.2d %s %4.4d %2.2d:%2.2d:%2.2d", {5, "Jan", 1997, 9, 5, 3}, "05 Jan 1997 09:05:03"},
        {"%.40d", {5}, "5"},
        {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"%d", {4294967295u}, "4294967295"},
        {"%d %d", {uint8_t(200), int16_t(-300)}, "200 -300"},
        {"%u", {UINT64_MAX}, "18446744073709551615"},
        {"%u", {-1}, "4294967295"},
        {"%u", {int64_t(-1)}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
    });
}

// %f defaults to two decimals, %e to fifteen significant digits with a three-digit exponent, %n
// and %m add grouping, %m wraps negatives in parentheses, and decimals cap at 18.
TEST(Format, Reals)
{
    ExpectFormats({
        {"%f", {1.5}, "1.50"},
        {"%.0f", {2.5}, "3"},
        {"%.3f", {0.0005}, "0.001"},
        {"%8.2f", {3.14159}, "    3.14"},
        {"%f", {0.25f}, "0.25"},
        {"%e", {1.5}, "1.50000000000000E+000"},
        {"%.3e", {-1234.5}, "-1.23E+003"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E20"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%0.0n", {1234567.0}, "1,234,567"},
        {"%0.0n %s", {2048.0, "Bytes"}, "2,048 Bytes"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%.0m", {5.0}, "$5"},
        {"%.99f", {0.5}, "0.500000000000000000"},
    });
}

// "%1:s %s" prints "b c" because later plain specifiers continue after an explicit index. A
// negative width from "*" adds no padding, a null char pointer prints nothing, and %p prints eight
// upper-case hex digits.
TEST(Format, TextsPointersAndArgumentSelection)
{
    ExpectFormats({
        {"%s has %d tracks", {"Disc", 12}, "Disc has 12 tracks"},
        {"%.3s", {"abcdef"}, "abc"},
        {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
        {"%s%S", {'x', "y"}, "xy"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
        {"100%% of %d", {3}, "100% of 3"},
        {"no specifiers", {}, "no specifiers"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"%0:s%0:s", {"ab"}, "abab"},
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%*d|", {-3, 7}, "7|"},
        {"%.*f", {1, 2.25}, "2.3"},
        {"%p", {nullptr}, "00000000"},
        {"%p", {reinterpret_cast<const void*>(0x1234abc)}, "01234ABC"},
    });
    const std::string title = "Greatest Hits";
    EXPECT_EQ(Format("[%s]", {title}), "[Greatest Hits]");
}

TEST(Format, HugeWidthsAreBounded)
{
    // Widths far beyond any buffer give exactly 4096 characters, whether written literally or
    // taken through "*" as INT32_MAX.
    EXPECT_EQ(Format("%99999999999d", {1}).size(), 4096u);
    EXPECT_EQ(Format("%*s", {std::numeric_limits<int32_t>::max(), "x"}).size(), 4096u);
}

TEST(Format, BadSpecifiersAndArgumentsRaise)
{
    // Each case must raise EConvertError with a message quoting the format: integers and reals
    // never convert into each other, a char is rejected by %x, missing or out-of-range arguments
    // raise, and so do unfinished specifiers, unknown letters including %c, and a negative index.
    const FormatCase cases[] = {
        {"%0.0n", {1}, ""}, // an integer is not a real
        {"%f", {int64_t(1)}, ""}, {"%d", {"12"}, ""},   {"%d", {1.5}, ""},     {"%s", {1}, ""},
        {"%p", {1}, ""},          {"%x", {'a'}, ""},    {"%d", {}, ""}, // missing arguments
        {"%d %d", {1}, ""},       {"%2:d", {1, 2}, ""}, {"%*d", {"x", 1}, ""}, {"%.*d", {1.5, 2}, ""},
        {"%", {1}, ""}, // unfinished or unknown specifiers
        {"%5", {1}, ""},          {"%z", {1}, ""},      {"%c", {'a'}, ""},     {"%-1:d", {1}, ""},
    };
    for (const auto& c : cases) {
        try {
            Format(c.format, c.args);
            ADD_FAILURE() << "no exception for \"" << c.format << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Format '" + c.format + "' invalid or incompatible with argument");
        }
    }
}

TEST(Format, CreateFmtKeepsTheExceptionClass)
{
    try {
        // Thrown by value and caught as the base EStreamError; the dynamic_cast shows the object
        // is still an EFOpenError.
        throw CreateFmt<EFOpenError>("Cannot open file %s (%d)", {"a.txt", 2});
    } catch (const EStreamError& e) {
        EXPECT_NE(dynamic_cast<const EFOpenError*>(&e), nullptr);
        EXPECT_EQ(e.Message(), "Cannot open file a.txt (2)");
    }
}
