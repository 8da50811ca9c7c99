/*
 * String helpers for paths and delimited lists. TokenCount, GetToken and SplitToList share one
 * rule: an empty text has no tokens, and a trailing delimiter ends the last token instead of
 * starting an empty one.
 */
#include "installer/engine/routines_Strings.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/UpdateScope.h"

#include <algorithm>
#include <string_view>

std::string AddBackslash(const std::string& Text)
{
    if (Text.empty() || Text.back() == '\\')
        return Text;
    return Text + '\\';
}

std::string RemoveBackslash(const std::string& Text)
{
    if (!Text.empty() && Text.back() == '\\')
        return Text.substr(0, Text.size() - 1);
    return Text;
}

int32_t TokenCount(const std::string& Text, char Delimiter)
{
    const auto delimiters = static_cast<int32_t>(std::count(Text.begin(), Text.end(), Delimiter));
    // "a;b;" has 2 delimiters and ends with one, so 2. "a;b" has 1 delimiter and gains 1, so 2.
    // ";" gives 1, the empty token before it.
    return Text.empty() || Text.back() == Delimiter ? delimiters : delimiters + 1;
}

std::string GetToken(const std::string& Text, int32_t N, char Delimiter)
{
    if (N < 1)
        return "";
    std::size_t start = 0;
    // Skips N-1 delimiters; if one is missing, the token does not exist. For example,
    // GetToken("a;b;", 3) reaches the end and returns "".
    for (int32_t skipped = 1; skipped < N; ++skipped) {
        const std::size_t next = Text.find(Delimiter, start);
        if (next == std::string::npos)
            return "";
        start = next + 1;
    }
    const std::size_t end = Text.find(Delimiter, start);
    return Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void SplitToList(const std::string& Text, char Delimiter, TStrings* List)
{
    TUpdateScope update(*List);
    List->Clear();
    const int32_t count = TokenCount(Text, Delimiter);
    std::size_t start = 0;
    for (int32_t token = 0; token < count; ++token) {
        // The last token has no delimiter after it, so find gives npos and min clamps end to the
        // text length.
        const std::size_t end = std::min(Text.find(Delimiter, start), Text.size());
        List->Add(Text.substr(start, end - start));
        start = end + 1;
    }
}

void TextAfterColon(const std::string& Text, std::string& Result)
{
    const std::size_t colon = Text.find(':');
    if (colon != std::string::npos)
        Result = Text.substr(colon + 1);
}

std::string FileNameSafe(const std::string& Text)
{
    constexpr std::string_view dropped = "\"*:;<>?\\|";
    std::string result;
    for (char c : Text) {
        // For example, "a/b:c" becomes "a-bc".
        if (c == '/')
            result += '-';
        else if (dropped.find(c) == std::string_view::npos)
            result += c;
    }
    return result;
}
