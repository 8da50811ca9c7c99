// Reals as text, the way the runtime wrote them: FloatToStr and FloatToStrF,
// and the exponent and fixed texts of the Str procedure. The decimal separator
// is "." and the thousand separator ",", as in the English locale. Infinities
// and NaN are written "INF", "-INF" and "NAN".
#pragma once

#include <cstdint>
#include <string>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// FloatToStrF(value, ffGeneral, 15, 0): "0.5", "1234.5", "1E20", "1E-5".
std::string FloatToStr(long double value);

// precision is the number of significant digits (1 to 18). digits is, for
// ffGeneral and ffExponent, the minimum number of exponent digits (0 to 4),
// and for the others the number of decimals (0 to 18).
// - ffGeneral: the shorter of fixed and exponent text, trailing zeros removed;
//   exponent text when the value has more than precision integer digits or is
//   below 0.0001 ("1E-5"; the exponent has a sign only when negative).
// - ffExponent: "-d.dddE+dd" with precision digits in all.
// - ffFixed: "-ddd.dd"; ffNumber: "-d,ddd.dd"; ffCurrency: "$d,ddd.dd", and
//   "($d,ddd.dd)" for negative values. A value with more than precision
//   integer digits is written as by ffGeneral.
std::string FloatToStrF(long double value, TFloatFormat format, int32_t precision, int32_t digits);

// Str(X:Width): " d.ddddE+dddd", a blank or "-", then Width - 8 significant
// digits (2 to 18; 15 when no width is given) and a four-digit exponent,
// padded with blanks on the left to Width: 30 gives " 3.00000000000000E+0001".
std::string StrReal(long double value, int32_t width = -1);
// Str(X:Width:Decimals): fixed text with Decimals (0 to 18) decimals, padded
// with blanks on the left to Width.
std::string StrReal(long double value, int32_t width, int32_t decimals);

// Str(X:0): the exponent text with two significant digits, always ten
// characters for finite values: 0.25 gives " 2.5E-0001", 1 gives " 1.0E+0000".
std::string ShortExponentText(long double value);
