/*
 * String routines over single-byte Windows-1252 text, with 1-based positions as the runtime uses.
 * Case mapping comes in two strengths: the ASCII-only pair AsciiUpper and AsciiLower, and
 * AnsiUpperChar and AnsiLowerChar, which also map the Latin-1 letter ranges and the four pairs in
 * kCasePairs. Mapped applies either strength to a whole string, and CompareBytes compares with
 * either one. Callers' out-of-range positions and counts are clamped or ignored, never raised.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/Collation.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(char c)
{
    // The unsigned cast keeps bytes from 0x80 up, which are negative as char, from counting as
    // blank.
    return static_cast<uint8_t>(c) <= ' ';
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <class Map>
std::string Mapped(std::string_view s, Map map)
{
    // The copy is mapped in place, so the result always has exactly the length of s.
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), map);
    return result;
}

// The Windows-1252 letters outside A-Z that have both cases, as upper/lower.
constexpr uint8_t kCasePairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

// 0xD7 and 0xF7 fall inside the accented ranges but are the multiplication and division signs,
// which have no case; 0xDF lies in neither range and so stays unchanged.
bool IsLatin1Upper(uint8_t b)
{
    return b >= 0xC0 && b <= 0xDE && b != 0xD7;
}
bool IsLatin1Lower(uint8_t b)
{
    return b >= 0xE0 && b <= 0xFE && b != 0xF7;
}

template <class Transform>
int32_t CompareBytes(std::string_view s1, std::string_view s2, Transform t)
{
    const std::size_t n = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned, so accented letters sort after ASCII: CompareStr("abc",
        // "abd") is 'c' - 'd' = -1.
        const int32_t a = static_cast<uint8_t>(t(s1[i]));
        const int32_t b = static_cast<uint8_t>(t(s2[i]));
        if (a != b)
            return a - b;
    }
    // When one string is a prefix of the other, the length difference decides: CompareStr("ab",
    // "abc") is -1.
    return static_cast<int32_t>(s1.size()) - static_cast<int32_t>(s2.size());
}

int32_t Length(std::string_view s)
{
    return static_cast<int32_t>(s.size());
}

} // namespace

std::string TrimLeft(std::string_view S)
{
    const auto first = std::find_if_not(S.begin(), S.end(), IsBlank);
    return std::string(first, S.end());
}

std::string TrimRight(std::string_view S)
{
    const auto last = std::find_if_not(S.rbegin(), S.rend(), IsBlank);
    return std::string(S.begin(), last.base());
}

std::string Trim(std::string_view S)
{
    return TrimLeft(TrimRight(S));
}

std::string UpperCase(std::string_view S)
{
    return Mapped(S, AsciiUpper);
}
std::string LowerCase(std::string_view S)
{
    return Mapped(S, AsciiLower);
}
std::string AnsiUpperCase(std::string_view S)
{
    return Mapped(S, AnsiUpperChar);
}
std::string AnsiLowerCase(std::string_view S)
{
    return Mapped(S, AnsiLowerChar);
}

char AnsiUpperChar(char C)
{
    const auto b = static_cast<uint8_t>(C);
    if (IsLatin1Lower(b))
        return static_cast<char>(b - 0x20);
    for (const auto& pair : kCasePairs)
        if (b == pair[1])
            return static_cast<char>(pair[0]);
    return AsciiUpper(C);
}

char AnsiLowerChar(char C)
{
    const auto b = static_cast<uint8_t>(C);
    if (IsLatin1Upper(b))
        return static_cast<char>(b + 0x20);
    for (const auto& pair : kCasePairs)
        if (b == pair[0])
            return static_cast<char>(pair[1]);
    return AsciiLower(C);
}

int32_t CompareStr(std::string_view S1, std::string_view S2)
{
    return CompareBytes(S1, S2, [](char c) { return c; });
}

int32_t CompareText(std::string_view S1, std::string_view S2)
{
    // Letters are folded to upper case, so '_' (0x5F) sorts after every letter: CompareText("_",
    // "a") compares 0x5F with 0x41 and is positive.
    return CompareBytes(S1, S2, AsciiUpper);
}

bool SameText(std::string_view S1, std::string_view S2)
{
    return CompareText(S1, S2) == 0;
}

int32_t AnsiCompareText(std::string_view S1, std::string_view S2)
{
    return detail::CollateIgnoringCase(S1, S2);
}

int32_t Pos(std::string_view Substr, std::string_view S)
{
    if (Substr.empty())
        return 0;
    const std::size_t at = S.find(Substr);
    // Converts the 0-based find result to 1-based.
    return at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

std::string Copy(std::string_view S, int32_t Index, int32_t Count)
{
    // An Index below 1 counts from 1, so Copy("hello", 0, 3) gives "hel"; substr then cuts Count
    // short at the end of S.
    Index = std::max(Index, 1);
    if (Index > Length(S) || Count <= 0)
        return {};
    return std::string(S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count)));
}

void Delete(std::string& S, int32_t Index, int32_t Count)
{
    if (Index < 1 || Index > Length(S) || Count <= 0)
        return;
    // erase stops at the end of S when Count runs past it.
    S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Insert(std::string_view Source, std::string& S, int32_t Index)
{
    const int32_t at = std::clamp(Index, 1, Length(S) + 1);
    S.insert(static_cast<std::size_t>(at - 1), Source);
}

std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          TReplaceFlags Flags)
{
    if (OldPattern.empty())
        return std::string(S);
    const bool ignoreCase = Flags & rfIgnoreCase;
    // Matches are found in upper-cased copies, but the text that is kept comes from the original
    // S; this works because AnsiUpperCase maps byte for byte, so offsets in the two agree.
    const std::string haystack = ignoreCase ? AnsiUpperCase(S) : std::string(S);
    const std::string needle = ignoreCase ? AnsiUpperCase(OldPattern) : std::string(OldPattern);
    std::string result;
    std::size_t from = 0;
    // Each search starts after the previous match, so matches never overlap: replacing "aa" in
    // "aaa" with rfReplaceAll gives one replacement.
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, from)) {
        // Example: StringReplace("aXa", "x", "-", rfIgnoreCase) finds "X" at 1 and gives "a-a".
        result.append(S.substr(from, at - from)).append(NewPattern);
        from = at + needle.size();
        if (!(Flags & rfReplaceAll))
            break;
    }
    return result.append(S.substr(from));
}

std::string AnsiQuotedStr(std::string_view S, char Quote)
{
    std::string result(1, Quote);
    // Example: it's with Quote ' becomes 'it''s'.
    for (char c : S) {
        result += c;
        if (c == Quote)
            result += c;
    }
    result += Quote;
    return result;
}

std::string QuotedStr(std::string_view S)
{
    return AnsiQuotedStr(S, '\'');
}

std::string AnsiExtractQuotedStr(std::string_view& Src, char Quote)
{
    if (Src.empty() || Src.front() != Quote)
        return {};
    std::string result;
    std::size_t i = 1;
    while (i < Src.size()) {
        if (Src[i] == Quote) {
            if (i + 1 < Src.size() && Src[i + 1] == Quote) {
                result += Quote;
                i += 2;
                continue;
            }
            // The closing quote is consumed; an unterminated string leaves i at the end, so Src
            // becomes empty.
            ++i;
            break;
        }
        result += Src[i++];
    }
    // Example: from the Src 'a''b' rest the result is a'b, and Src is left as " rest".
    Src.remove_prefix(i);
    return result;
}

std::string IntToHex(int32_t Value, int32_t Digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The value is taken as unsigned, so a negative one always gives eight digits: IntToHex(-1, 4)
    // is "FFFFFFFF".
    auto bits = static_cast<uint32_t>(Value);
    std::string digits;
    // The do loop emits at least one digit, so IntToHex(0, 0) is "0"; Digits only pads and never
    // truncates.
    do {
        digits.insert(digits.begin(), kHex[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    if (Length(digits) < Digits)
        digits.insert(0, static_cast<std::size_t>(Digits - Length(digits)), '0');
    return digits;
}

std::string StrPas(const char* Str)
{
    return Str ? std::string(Str) : std::string();
}

std::string StrPas(const char* Buffer, std::size_t BufferSize)
{
    if (!Buffer)
        return {};
    const void* nul = std::memchr(Buffer, '\0', BufferSize);
    // Without a NUL, all BufferSize bytes are taken.
    return std::string(Buffer, nul ? static_cast<const char*>(nul) : Buffer + BufferSize);
}

std::string StringOfChar(char Ch, int32_t Count)
{
    // A negative Count gives "".
    return std::string(static_cast<std::size_t>(std::max(Count, 0)), Ch);
}

int32_t LastDelimiter(std::string_view Delimiters, std::string_view S)
{
    const std::size_t at = S.find_last_of(Delimiters);
    return at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

bool IsDelimiter(std::string_view Delimiters, std::string_view S, int32_t Index)
{
    if (Index < 1 || Index > Length(S))
        return false;
    // Delimiters is searched for the single character at that position.
    return Delimiters.find(S[static_cast<std::size_t>(Index - 1)]) != std::string_view::npos;
}
