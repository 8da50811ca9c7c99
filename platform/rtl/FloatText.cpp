/*
 * Renders reals as text in the runtime's formats. Each finite value is first rounded into a
 * TFloatRec by FloatToDecimal, with significant digits and decimals chosen for the format. The
 * record is then laid out by ScientificText, FixedDigits, GeneralText or CurrencyText. Non-finite
 * values skip rounding and get NonFiniteText. FloatToStr and ShortExponentText are fixed settings
 * of FloatToStrF and StrReal.
 */
#include "platform/rtl/FloatText.h"

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cmath>

namespace {

using detail::DigitRange;
using detail::ExponentText;

constexpr const char* kCurrencyString = "$";
constexpr int32_t kStrDefaultWidth = 23;
// Str's overhead besides the mantissa's digits: sign, point, "E", sign, four digits.
constexpr int32_t kStrExponentOverhead = 8;

std::string NonFiniteText(long double value)
{
    // NaN is tested first because it compares false with 0 and would otherwise read as "-INF".
    if (std::isnan(value))
        return "NAN";
    return value > 0 ? "INF" : "-INF";
}

std::string PadLeft(const std::string& text, int32_t width)
{
    return StringOfChar(' ', width - static_cast<int32_t>(text.size())) + text;
}

std::string Sign(const TFloatRec& rec)
{
    return rec.Negative ? "-" : "";
}

std::string GroupThousands(const std::string& digits)
{
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        grouped += digits[i];
        if (detail::SeparatorFollows(i, digits.size()))
            grouped += ThousandSeparator;
    }
    return grouped;
}

// "-d.dddE+dd" with digitCount digits in all.
std::string ScientificText(const TFloatRec& rec, int32_t digitCount, bool plusSign, int32_t exponentDigits)
{
    // A digitCount of 0 keeps just the record's own digits, so general text carries no trailing
    // zeros. Otherwise DigitRange fills with zeros up to digitCount.
    const std::string mantissa = DigitRange(rec, 0, std::max<int64_t>(digitCount, rec.Digits.size()));
    std::string text = Sign(rec) + mantissa[0];
    if (mantissa.size() > 1)
        text += DecimalSeparator + mantissa.substr(1);
    // The record's exponent is for 0.ddd form, so the d.ddd form is one lower, and zero shows
    // exponent 0. Example: 1234.5 with 15 digits, plusSign and 3 exponent digits gives
    // "1.23450000000000E+003".
    return text + 'E' + ExponentText(rec.Digits.empty() ? 0 : rec.Exponent - 1, plusSign, exponentDigits);
}

// The unsigned fixed text, with decimals decimals.
std::string FixedDigits(const TFloatRec& rec, int32_t decimals, bool thousands)
{
    // A value below 1 has no integer digits, so its integer part is written "0". Example: 0.05 is
    // digits "5" with exponent -1; the decimals start at position -1, giving "0.05".
    const std::string integer = rec.Exponent > 0 ? DigitRange(rec, 0, rec.Exponent) : "0";
    std::string text = thousands ? GroupThousands(integer) : integer;
    if (decimals > 0)
        text += DecimalSeparator + DigitRange(rec, rec.Exponent, decimals);
    return text;
}

std::string GeneralText(const TFloatRec& rec, int32_t precision, int32_t exponentDigits)
{
    if (rec.Digits.empty())
        return "0";
    // An exponent below -3 means the value is under 0.0001. An exponent above precision means more
    // integer digits than precision; for example, 1E20 has exponent 21.
    if (rec.Exponent > precision || rec.Exponent < -3)
        return ScientificText(rec, 0, false, exponentDigits);
    // The text gets only as many decimals as the record has digits past the integer part: 1234.5
    // (digits "12345", exponent 4) gets one.
    const int32_t decimals = std::max<int32_t>(0, static_cast<int32_t>(rec.Digits.size()) - rec.Exponent);
    return Sign(rec) + FixedDigits(rec, decimals, false);
}

std::string CurrencyText(const TFloatRec& rec, int32_t decimals)
{
    const std::string amount = kCurrencyString + FixedDigits(rec, decimals, true);
    // Negative amounts are shown in parentheses instead of with a sign.
    return rec.Negative ? "(" + amount + ")" : amount;
}

} // namespace

std::string FloatToStr(long double value)
{
    return FloatToStrF(value, ffGeneral, 15, 0);
}

std::string FloatToStrF(long double value, TFloatFormat format, int32_t precision, int32_t digits)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    precision = std::clamp(precision, 1, kMaxFloatDigits);
    if (format == ffGeneral || format == ffExponent) {
        // There is no decimal limit, so only the significant digits bound the rounding, and digits
        // now means exponent digits.
        const TFloatRec rec = FloatToDecimal(value, precision, kNoDecimalsLimit);
        digits = std::clamp(digits, 0, 4);
        return format == ffGeneral ? GeneralText(rec, precision, digits) : ScientificText(rec, precision, true, digits);
    }
    digits = std::clamp(digits, 0, kMaxFloatDigits);
    const TFloatRec rec = FloatToDecimal(value, precision, digits);
    // Fixed text would show more integer digits than precision allows, so such values fall back to
    // general text: 1E20 with ffFixed and precision 15 gives "1E20".
    if (rec.Exponent > precision)
        return FloatToStrF(value, ffGeneral, precision, 0);
    if (format == ffCurrency)
        return CurrencyText(rec, digits);
    return Sign(rec) + FixedDigits(rec, digits, format == ffNumber);
}

std::string StrReal(long double value, int32_t width)
{
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), width);
    // Subtracting the sign, point, "E", exponent sign and four exponent digits from the width
    // gives the significant digits. Width 12 gives 4 digits, so 2.5 reads " 2.500E+0000".
    const int32_t digits = std::clamp((width < 0 ? kStrDefaultWidth : width) - kStrExponentOverhead, 2, kMaxFloatDigits);
    const TFloatRec rec = FloatToDecimal(value, digits, kNoDecimalsLimit);
    return PadLeft((rec.Negative ? "" : " ") + ScientificText(rec, digits, true, 4), width);
}

std::string StrReal(long double value, int32_t width, int32_t decimals)
{
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), width);
    decimals = std::clamp(decimals, 0, kMaxFloatDigits);
    // Full 18-digit precision is used, so only the decimals bound the rounding.
    const TFloatRec rec = FloatToDecimal(value, kMaxFloatDigits, decimals);
    return PadLeft(Sign(rec) + FixedDigits(rec, decimals, false), width);
}

std::string ShortExponentText(long double value)
{
    // A width of 0 clamps the significant digits to their minimum of 2.
    return StrReal(value, 0);
}
