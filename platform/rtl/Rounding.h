// Reals to integers, and Windows' MulDiv.
#pragma once

#include <cstdint>

// The nearest integer, halves to even: Round(2.5) is 2, Round(3.5) is 4.
// Raise EInvalidOp "Invalid floating point operation" for NaN and for values
// beyond the 64-bit range, as the processor's conversion did.
int64_t Round(long double value);
// The integer part, toward zero: Trunc(-2.7) is -2. Raises as Round does.
int64_t Trunc(long double value);

// number * numerator / denominator with a 64-bit intermediate, rounded to the
// nearest integer (halves away from zero); -1 when denominator is 0 or the
// result does not fit in 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
