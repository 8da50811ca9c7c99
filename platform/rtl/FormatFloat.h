// FormatFloat: a real written by a picture format.
//
// A format has up to three sections separated by ";": for positive values,
// for negative values and for zero. A missing or empty negative or zero
// section falls back to the first one (a negative value then gets a leading
// "-"); an empty first section or format writes the value as FloatToStr does.
// Within a section:
//   0   a digit, "0" when the value has none at this place
//   #   a digit, nothing when the value has none at this place
//   .   the decimal point (the first one; it is left out when no decimals
//       follow it)
//   ,   anywhere: thousand separators between groups of three integer digits
//   E+ E- e+ e-   exponent text; "+" writes the exponent's sign always, "-"
//       only when negative; up to four "0" after it give the minimum digits
//   'x' "x"   literal text
// Other characters are copied. The value is rounded, halves away from zero,
// on its 18 significant decimal digits: FormatFloat("0.00", 0.125) is "0.13",
// FormatFloat("0", 2.5) is "3". A value that rounds to zero uses the zero
// section (or the first one, without a sign). A value with more than 18
// integer digits in a format without exponent is written as FloatToStr does.
#pragma once

#include <string>

std::string FormatFloat(const std::string& format, long double value);
