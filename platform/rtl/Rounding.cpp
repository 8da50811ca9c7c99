/*
 * Converts reals to 64-bit integers and scales 32-bit integers through a 64-bit product. Round and
 * Trunc first round in long double and then pass the integral value through one range check that
 * raises EInvalidOp, while MulDiv signals failure by returning -1.
 */
#include "platform/rtl/Rounding.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

int64_t ToInt64(long double integral)
{
    // 2^63 is exact in long double, so the test admits every value from -2^63 up to but not
    // including 2^63; written as a negated conjunction, it also rejects NaN, whose comparisons are
    // all false.
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    if (!(integral >= -kLimit && integral < kLimit))
        throw EInvalidOp("Invalid floating point operation");
    return static_cast<int64_t>(integral);
}

} // namespace

int64_t Round(long double value)
{
    // In the default rounding mode nearbyint rounds halves to even and raises no inexact
    // exception.
    return ToInt64(std::nearbyint(value));
}

int64_t Trunc(long double value)
{
    return ToInt64(std::trunc(value));
}

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    const uint64_t magnitude = std::llabs(product);
    const uint64_t divisor = std::llabs(denominator);
    // Adding half the divisor before dividing rounds the magnitude half away from zero: 7 * 1 / 2
    // gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (denominator < 0);
    // A negative result may reach one further, so INT32_MIN is accepted.
    const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    if (quotient > limit)
        return -1;
    return static_cast<int32_t>(negative ? -int64_t(quotient) : int64_t(quotient));
}
