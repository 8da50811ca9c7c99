/*
 * Checks conversion of long double to int64: Round takes halves to the even neighbour and Trunc
 * goes toward zero, and both raise EInvalidOp for values outside int64 and for NaN. Also checks
 * MulDiv on 32-bit values, which rounds its quotient and returns -1 when it cannot produce a
 * result.
 */
#include "platform/rtl/Rounding.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Rounding, RoundTakesHalvesToEvenAndTruncGoesTowardZero)
{
    struct Case {
        long double value;
        int64_t rounded;
        int64_t truncated;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. That case passes only if
    // the full long double value reaches the conversion.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-2.5, -2, -2},
        {-3.5, -4, -3},
        {2.4999, 2, 2},
        {2.5001, 3, 2},
        {-2.7, -3, -2},
        {78.125, 78, 78},
        {9007199254740993.0L, 9007199254740993LL, 9007199254740993LL},
        {-9223372036854775808.0L, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.rounded) << static_cast<double>(c.value);
        EXPECT_EQ(Trunc(c.value), c.truncated) << static_cast<double>(c.value);
    }
}

TEST(Rounding, ValuesBeyondInt64RaiseInvalidOp)
{
    // 9223372036854775808 is one past the int64 maximum, and -1e30 is far below the minimum.
    for (long double value : {9223372036854775808.0L, -1e30L, std::numeric_limits<long double>::infinity(),
                              std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_THROW(Round(value), EInvalidOp);
        EXPECT_THROW(Trunc(value), EInvalidOp);
    }
    // The NaN message is checked through the EMathError type, whatever the concrete type raised.
    try {
        Round(std::numeric_limits<long double>::quiet_NaN());
    } catch (const EMathError& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
}

TEST(Rounding, MulDivRoundsAndFailsWithMinusOne)
{
    struct Case {
        int32_t number, numerator, denominator, expected;
    };
    // Unlike Round, MulDiv rounds halves away from zero (7.5 to 8, -7.5 to -8). The product must
    // not overflow 32 bits before the division, as the 0x7FFFFFFF cases show. A zero denominator,
    // or a result outside int32, gives -1.
    const Case cases[] = {
        {10, 3, 4, 8},   // 7.5 -> 8
        {-10, 3, 4, -8}, // -7.5 -> -8
        {10, -3, -4, 8},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {100, 800, 1024, 78},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
        {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1},
        {5, 7, 0, -1},
        {0x7FFFFFFF, 2, 1, -1},
        {-0x7FFFFFFF - 1, -1, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}
