// Integers and reals to and from text, with the runtime's parsing rules.
//
// The parsers skip leading blanks (the space character only) and take one
// optional sign. Nothing may follow the number. Val reports the 1-based
// position of the first character it could not use, or 0 on success; when the
// text ends too early (empty text, a lone sign or "$", a trailing "E") the
// position is one past the end. A number out of range reports the digit at
// which it leaves the range (for reals: the last character), so that a caller
// deleting the reported character always shortens the text.
#pragma once

#include <cstdint>
#include <string>

// The decimal text of an integer, with "-" for negative values.
std::string IntToStr(int64_t value);

// Parses a 32-bit integer; "$" starts a hexadecimal number. Hexadecimal text gives the 32-bit pattern, so
// "$FFFFFFFF" is -1. On failure value is 0 and code the error position.
void Val(const std::string& text, int32_t& value, int32_t& code);
// The same for 64-bit integers ("$FFFFFFFFFFFFFFFF" is -1).
void Val(const std::string& text, int64_t& value, int32_t& code);

// Raise EConvertError "'<text>' is not a valid integer value" on bad text.
int32_t StrToInt(const std::string& text);
int64_t StrToInt64(const std::string& text);
int32_t StrToIntDef(const std::string& text, int32_t defaultValue);
bool TryStrToInt(const std::string& text, int32_t& value);

// Parses a real: digits with an optional "." and an optional exponent ("E" or
// "e", an optional sign, digits); at least one digit comes before the exponent.
// The value is the nearest Extended. On failure value is 0.
void Val(const std::string& text, long double& value, int32_t& code);

// As Val, and blanks may also follow the number. Raise EConvertError
// "'<text>' is not a valid floating point value" on bad text.
long double StrToFloat(const std::string& text);
bool TryStrToFloat(const std::string& text, long double& value);
