/*
 * Converts a finite real into a TFloatRec of decimal digits, rounds it, and provides the digit
 * helpers that the text routines build on. FloatToDecimal takes 18 correctly rounded significant
 * digits from ExactDigits. RoundDigits then cuts them to the requested significant digits and
 * decimals, rounding halves away from zero, and strips trailing zeros. DigitRange,
 * SeparatorFollows and ExponentText read a finished record when laying out fixed, grouped and
 * exponent text.
 */
#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The value's 18 significant digits, correctly rounded.
TFloatRec ExactDigits(long double magnitude)
{
    char text[64];
    // "d.ddddddddddddddddde+x": one digit, the point, 17 digits, the exponent.
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kMaxFloatDigits - 1).ptr;
    TFloatRec rec;
    // Example: 1234.5 gives "1.23450000000000000e+03", so Digits becomes "123450000000000000" and
    // Exponent 3 + 1 = 4. The trailing zeros are left for RoundDigits to remove.
    rec.Digits.assign(1, text[0]);
    rec.Digits.append(text + 2, text + 1 + kMaxFloatDigits);
    const char* exponent = text + 2 + kMaxFloatDigits;
    // from_chars does not accept a leading "+", so it is skipped.
    if (exponent[0] == '+')
        ++exponent;
    std::from_chars(exponent, end, rec.Exponent);
    // to_chars gives the exponent for d.ddd form; the record uses 0.ddd form, which is one higher.
    ++rec.Exponent;
    return rec;
}

// Keeps the first count digits, rounding the rest away from zero from its
// first digit, and drops trailing zeros.
void RoundDigits(TFloatRec& rec, int64_t count)
{
    if (count < 0)
        count = 0;
    if (count < static_cast<int64_t>(rec.Digits.size())) {
        // Only the first dropped digit decides the rounding, and a 5 goes up.
        const bool up = rec.Digits[count] >= '5';
        rec.Digits.resize(count);
        if (up) {
            // The carry drops trailing 9s. If every digit was a 9, the value becomes 1 in the next
            // decade: "9996" kept to 3 digits gives "1" with the exponent raised by one.
            while (!rec.Digits.empty() && rec.Digits.back() == '9')
                rec.Digits.pop_back();
            if (rec.Digits.empty()) {
                rec.Digits = "1";
                ++rec.Exponent;
            } else {
                ++rec.Digits.back();
            }
        }
    }
    // find_last_not_of gives npos when every digit is 0, and npos + 1 wraps to 0, so all of them
    // are erased.
    rec.Digits.erase(rec.Digits.find_last_not_of('0') + 1);
    // A value rounded away entirely becomes a plain zero, neither negative nor carrying an
    // exponent: 0.4 with no decimals gives the empty record.
    if (rec.Digits.empty())
        rec = TFloatRec();
}

} // namespace

TFloatRec FloatToDecimal(long double value, int32_t precision, int32_t decimals)
{
    // Zero, including negative zero, yields the empty, non-negative record.
    if (value == 0)
        return TFloatRec();
    TFloatRec rec = ExactDigits(std::fabs(value));
    rec.Negative = value < 0;
    const int64_t significant = std::clamp(precision, 1, kMaxFloatDigits);
    // Exponent counts the integer digits, so Exponent + decimals is the number of digits up to the
    // last allowed decimal. The sum is taken in 64 bits. Example: 1234.5678 with 1 decimal and
    // precision 15 keeps 5 digits, giving 1234.6.
    RoundDigits(rec, std::min<int64_t>(significant, int64_t(rec.Exponent) + decimals));
    return rec;
}

std::string detail::DigitRange(const TFloatRec& rec, int64_t first, int64_t count)
{
    std::string digits;
    // Negative positions stand for zeros just after the point, which FixedDigits uses for values
    // below 0.1.
    for (int64_t index = first; index < first + count; ++index)
        digits += index >= 0 && index < static_cast<int64_t>(rec.Digits.size()) ? rec.Digits[index] : '0';
    return digits;
}

bool detail::SeparatorFollows(size_t index, size_t count)
{
    // left is the number of digits after index, and index must be below count. For count 7,
    // separators follow indexes 0 and 3, giving 1,234,567.
    const size_t left = count - 1 - index;
    return left > 0 && left % 3 == 0;
}

std::string detail::ExponentText(int32_t exponent, bool plusSign, int32_t minDigits)
{
    std::string digits = std::to_string(std::abs(exponent));
    // Example: exponent -5 with minDigits 4 gives "-0005", and 3 with plusSign and minDigits 2
    // gives "+03".
    if (static_cast<int32_t>(digits.size()) < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    if (exponent < 0)
        return "-" + digits;
    return plusSign ? "+" + digits : digits;
}
