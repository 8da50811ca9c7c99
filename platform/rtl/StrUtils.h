// The runtime's string routines over Windows-1252 text. Positions are 1-based
// and out-of-range arguments are clamped as the runtime clamps them, never
// raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Trimming removes every character <= ' ' (controls as well as blanks).
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

// ASCII letters only; other bytes are kept.
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
// Windows-1252 letters too (accented letters, Š, Œ, Ž, Ÿ).
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);
char AnsiUpperChar(char C);
char AnsiLowerChar(char C);

// Byte order: the difference of the first differing bytes (as unsigned), or of
// the lengths when one is a prefix of the other.
int32_t CompareStr(std::string_view S1, std::string_view S2);
// As CompareStr with ASCII a-z taken as A-Z.
int32_t CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
// The user's locale order without regard to case (-1, 0 or 1): symbols before
// digits before letters, accented letters beside their base letter (accents
// only break ties), hyphens and apostrophes ignored unless all else ties.
int32_t AnsiCompareText(std::string_view S1, std::string_view S2);

// 1-based position of Substr in S; 0 when absent or when Substr is empty.
int32_t Pos(std::string_view Substr, std::string_view S);
// Index below 1 counts from 1; Count runs to the end at most; an Index past the
// end or a negative Count gives "".
std::string Copy(std::string_view S, int32_t Index, int32_t Count);
// Nothing happens for an Index outside 1..Length or a Count <= 0.
void Delete(std::string& S, int32_t Index, int32_t Count);
// Index below 1 inserts at the front, past the end appends.
void Insert(std::string_view Source, std::string& S, int32_t Index);

enum TReplaceFlags : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
constexpr TReplaceFlags operator|(TReplaceFlags a, TReplaceFlags b)
{
    return static_cast<TReplaceFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// Replaces the first (or every, with rfReplaceAll) occurrence; rfIgnoreCase
// matches as AnsiUpperCase does. An empty OldPattern replaces nothing.
std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          TReplaceFlags Flags);

// S between Quote characters with each Quote inside doubled.
std::string AnsiQuotedStr(std::string_view S, char Quote);
std::string QuotedStr(std::string_view S);
// Reads a quoted string at the front of Src (doubled quotes become one) and
// advances Src past its closing quote, or to the end when it is unterminated.
// Src not starting with Quote gives "" and stays as it was.
std::string AnsiExtractQuotedStr(std::string_view& Src, char Quote);

// Upper-case hexadecimal of the value's 32 bits, padded with zeros to Digits.
std::string IntToHex(int32_t Value, int32_t Digits);

// The text of a NUL-terminated buffer; a null pointer gives "".
std::string StrPas(const char* Str);
// The text of a buffer of BufferSize bytes up to its first NUL, if any.
std::string StrPas(const char* Buffer, std::size_t BufferSize);

std::string StringOfChar(char Ch, int32_t Count);

// 1-based position of the last character of S found in Delimiters; 0 if none.
int32_t LastDelimiter(std::string_view Delimiters, std::string_view S);
// Whether S[Index] (1-based) is one of Delimiters; false outside S.
bool IsDelimiter(std::string_view Delimiters, std::string_view S, int32_t Index);
