// The decimal digits of a real, as every formatting routine of the runtime
// works on them: the value is first converted to 18 significant digits (the
// precision of Extended), and any further rounding is done on those digits,
// halves away from zero. So 0.125 rounds to 0.13, and the double nearest to
// 1.005 (1.00499999999999989...) rounds to 1.00.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The separators of the English locale.
constexpr char DecimalSeparator = '.';
constexpr char ThousandSeparator = ',';

// The most significant digits the conversion gives.
constexpr int32_t kMaxFloatDigits = 18;
// For FloatToDecimal: no limit on the digits after the decimal point.
constexpr int32_t kNoDecimalsLimit = 9999;

// A finite value as 0.Digits x 10^Exponent.
struct TFloatRec {
    int32_t Exponent = 0;
    bool Negative = false;
    std::string Digits; // no trailing zeros; empty for zero (never negative)
};

// Rounds a finite value to at most precision significant digits (1 to 18) and
// at most decimals digits after the decimal point.
TFloatRec FloatToDecimal(long double value, int32_t precision, int32_t decimals);

namespace detail {

// count digits of the value from the 0-based digit position first, with "0"
// for positions beyond its digits (on either side).
std::string DigitRange(const TFloatRec& rec, int64_t first, int64_t count);

// Whether a thousand separator follows the digit at a 0-based index of an
// integer part of count digits.
bool SeparatorFollows(size_t index, size_t count);

// An exponent with at least minDigits digits, led by "-" when negative and
// otherwise by "+" when plusSign is set.
std::string ExponentText(int32_t exponent, bool plusSign, int32_t minDigits);

} // namespace detail
