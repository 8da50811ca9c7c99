/*
 * Checks the float-to-text routines on long double inputs: FloatToStr's shortest text at fifteen
 * significant digits, FloatToStrF with a format, precision and digits count, the ten-character
 * exponent text, and StrReal with and without a decimals count. Infinities print as INF and NaN as
 * NAN.
 */
#include "platform/rtl/FloatText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Shared by the cases that expect "INF".
constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct TextCase {
    long double value;
    std::string expected;
};

} // namespace

// With fifteen digits 0.1f shows its float error while the double 0.1 does not. Plain text holds
// up to 1e14 and down to 0.0001; 1e15 and 1e-5 switch to exponent form with no plus sign or
// leading zeros, and 9.999999999999999e22 rounds up to "1E23".
TEST(FloatText, FloatToStrWritesFifteenDigitsShortest)
{
    const TextCase cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {0.5, "0.5"},
        {-1234.5, "-1234.5"},
        {30, "30"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {0.1f, "0.100000001490116"},
        {0.1, "0.1"},
        {1e14L, "100000000000000"},
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.0001L, "0.0001"},
        {1e-5L, "1E-5"},
        {-1.5e300L, "-1.5E300"},
        {9.999999999999999e22L, "1E23"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << "value " << static_cast<double>(c.value);
}

// Halves round away from zero, 0.125 to "0.13" and -0.125 to "-0.13", and a result rounding to
// zero loses its sign (-0.001 gives "0.00"). Decimals cap at 18, fixed 1e20 falls back to exponent
// form, ffExponent pads its exponent to the digits count, and ffCurrency wraps negatives in
// parentheses.
TEST(FloatText, FloatToStrFRoundsHalvesAwayFromZeroOnTheDecimalDigits)
{
    struct Case {
        long double value;
        TFloatFormat format;
        int32_t precision;
        int32_t digits;
        std::string expected;
    };
    const Case cases[] = {
        {1234.5678, ffFixed, 15, 2, "1234.57"},
        {0.125, ffFixed, 15, 2, "0.13"},
        {-0.125, ffFixed, 15, 2, "-0.13"},
        {2.5, ffFixed, 15, 0, "3"},
        {0.5, ffFixed, 15, 0, "1"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {0.005, ffFixed, 15, 2, "0.01"},
        // The double nearest to 1.005 is just below it; the Extended nearest
        // to 1.005 has 18 digits 1.00500000000000000.
        {static_cast<double>(1.005), ffFixed, 15, 2, "1.00"},
        {1.005L, ffFixed, 15, 2, "1.01"},
        {1.5, ffFixed, 15, 40, "1.500000000000000000"},
        {1e20L, ffFixed, 15, 2, "1E20"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {999.999, ffNumber, 15, 2, "1,000.00"},
        {-123, ffNumber, 15, 0, "-123"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {0.000123, ffExponent, 3, 0, "1.23E-4"},
        {0, ffExponent, 5, 3, "0.0000E+000"},
        {9.99, ffExponent, 2, 1, "1.0E+1"},
        {1e-5L, ffGeneral, 15, 2, "1E-05"},
        {123.456, ffGeneral, 4, 0, "123.5"},
        {123456, ffGeneral, 4, 0, "1.235E5"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
        {0.5, ffCurrency, 15, 2, "$0.50"},
        {kInf, ffFixed, 15, 2, "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << "value " << static_cast<double>(c.value) << " format " << c.format;
}

// Output is a sign column, two significant digits and a signed four-digit exponent; rounding
// carries, so 0.999 becomes " 1.0E+0000".
TEST(FloatText, ShortExponentTextHasTwoDigitsAndTenCharacters)
{
    const TextCase cases[] = {
        {0.25, " 2.5E-0001"},  {0.5, " 5.0E-0001"},      {1, " 1.0E+0000"},       {-0.25, "-2.5E-0001"},
        {0, " 0.0E+0000"},     {1.0L / 3, " 3.3E-0001"}, {0.999, " 1.0E+0000"},   {0.96, " 9.6E-0001"},
        {0.955, " 9.5E-0001"}, {1234, " 1.2E+0003"},     {1e-300L, " 1.0E-0300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortExponentText(c.value), c.expected) << "value " << static_cast<double>(c.value);
}

// With no width StrReal gives fifteen digits; a width sets how many digits fit, never fewer than
// two (width 3 still gives ten characters), at most eighteen, with spaces padding any width beyond
// that.
TEST(FloatText, StrRealWidthChoosesTheDigits)
{
    EXPECT_EQ(StrReal(30), " 3.00000000000000E+0001");
    EXPECT_EQ(StrReal(-30), "-3.00000000000000E+0001");
    EXPECT_EQ(StrReal(0.25, 3), " 2.5E-0001");
    EXPECT_EQ(StrReal(0.25, 12), " 2.500E-0001");
    EXPECT_EQ(StrReal(1, 30), "     1.00000000000000000E+0000");
    EXPECT_EQ(StrReal(kInf, 5), "  INF");
}

// Fixed text right-aligned in the width, halves away from zero (-1.25 to "-1.3"), no sign on a
// zero result, 1e20 written in full, and decimals capped at 18.
TEST(FloatText, StrRealWithDecimalsWritesFixedText)
{
    EXPECT_EQ(StrReal(2.5, 0, 0), "3");
    EXPECT_EQ(StrReal(-1.25, 8, 1), "    -1.3");
    EXPECT_EQ(StrReal(-0.01, 0, 1), "0.0");
    EXPECT_EQ(StrReal(1e20L, 0, 1), "100000000000000000000.0");
    EXPECT_EQ(StrReal(1.5, 0, 99), "1.500000000000000000");
}
