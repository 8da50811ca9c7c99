/*
 * Tests FormatFloat picture strings: rounding, "0" and "#" placeholders, grouping, exponents,
 * quoted literals, and up to three sections chosen by whether the value is positive, negative or
 * zero.
 */
#include "platform/rtl/FormatFloat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FloatFormatCase {
    std::string format;
    long double value;
    std::string expected;
};

// The value is cast to double only for the failure message.
void ExpectFloatFormats(std::initializer_list<FloatFormatCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected)
            << "format \"" << c.format << "\" value " << static_cast<double>(c.value);
}

} // namespace

// Rounding works on the stored value, so 1.005 as a double ends at "1.00" but as long double at
// "1.01"; single-precision inputs such as 0.1f still print "0.10".
TEST(FormatFloat, RoundsHalvesAwayFromZero)
{
    ExpectFloatFormats({
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        {"0.00", 0.375, "0.38"},
        {"0", 2.5, "3"},
        {"0", 3.5, "4"},
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0.00", 12.3449, "12.34"},
        {"0.00", 9.995L, "10.00"},
        // The double nearest to 1.005 lies below it; as an Extended it does not.
        {"0.00", static_cast<double>(1.005), "1.00"},
        {"0.00", 1.005L, "1.01"},
        // Minutes summed in single precision.
        {"0.00", 3.0f + 0.25f, "3.25"},
        {"0.00", 0.1f, "0.10"},
    });
}

// "0" forces a digit and "#" shows only a significant one, so "#" on zero prints nothing and
// "#.##" drops the leading zero. A comma anywhere turns on thousands grouping, as ",0" shows.
TEST(FormatFloat, DigitPlaceholdersAndSeparators)
{
    ExpectFloatFormats({
        {"0.00", 0, "0.00"},
        {"0.00", 1234.5, "1234.50"},
        {"##.###", 1.5, "1.5"},
        {"##.###", 123.45678, "123.457"},
        {"#.##", 0.5, ".5"},
        {"#", 0, ""},
        {"0.##", 1, "1"},
        {"0.0#", 1, "1.0"},
        {"0.0#", 1.25, "1.25"},
        {"000", 7, "007"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 999, "999"},
        {"#,##0", -1000, "-1,000"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {",0", 1234, "1,234"},
        {"0", 123456, "123456"},
        {".00", 12.5, "12.50"},
        {"0.0.0", 1.25, "1.25"},
    });
}

// "E+" always writes the exponent sign and "E-" only a minus; exponent zeros set a minimum width,
// at most four ("0.0E+00000" gives "E+0000"). Text in double or single quotes is copied, and an
// unclosed quote runs to the end.
TEST(FormatFloat, ExponentAndLiterals)
{
    ExpectFloatFormats({
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.0E-0", 1234.5, "1.2E3"},
        {"0.0e-0", 0.05, "5.0e-2"},
        {"0.0E+0000", 0, "0.0E+0000"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.0E+00000", 1, "1.0E+0000"},
        {"0.00 \"Minutes\"", 12.5, "12.50 Minutes"},
        {"'#'0", 5, "#5"},
        {"0 x", 5, "5 x"},
        {"0 'unclosed", 5, "5 unclosed"},
        {"0 \";\" 0", 5, "0 ; 5"},
    });
}

// Sections are chosen by the rounded value, so -0.001 picks the zero section. An empty section
// falls back to the first, a fourth is ignored, and an empty format or first section, 1e20 and
// infinity give FloatToStr-style text.
TEST(FormatFloat, SectionsForPositiveNegativeAndZero)
{
    ExpectFloatFormats({
        {"0.00;(0.00);\"zero\"", 1.5, "1.50"},
        {"0.00;(0.00);\"zero\"", -1.5, "(1.50)"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        // A value that rounds to zero is zero, never negative.
        {"0.00;(0.00);\"zero\"", -0.001, "zero"},
        {"0.00;(0.00)", -0.001, "0.00"},
        {"0.00", -0.001, "0.00"},
        // Empty sections fall back to the first one.
        {"0.00;;\"zero\"", -1.5, "-1.50"},
        {"0.00;(0.00);", 0, "0.00"},
        {"0.0;-0.0;\"z\";ignored", 0, "z"},
        // An empty first section or format: FloatToStr.
        {"", 1.25, "1.25"},
        {";0.00", 1.25, "1.25"},
        {"0.00", 1e20L, "1E20"},
        {"0.00", std::numeric_limits<long double>::infinity(), "INF"},
    });
}
