/*
 * Splits the embedder's text sources into Key=Value lines and parses small decimal numbers. Lines
 * are numbered from 1, counting skipped lines too, so error messages point at the real line.
 */
#include "tools/ResourceEmbedder/KeyValueLines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <charconv>
#include <sstream>

void ForEachKeyValueLine(const std::string& text,
                         const std::function<void(int32_t line, const std::string& key, const std::string& value)>& take)
{
    std::istringstream lines(text);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        // Drops the CR of a CR LF ending before the emptiness and comment checks.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A comment must start in the first column: " ;x" is not skipped and, having no "=",
        // raises.
        if (Trim(line).empty() || line[0] == ';')
            continue;
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? "" : Trim(line.substr(0, equals));
        if (key.empty())
            throw Exception("line " + std::to_string(number) + ": expected Key=Value");
        // The value is everything after the first "=", untrimmed, and may hold further "=".
        take(number, key, line.substr(equals + 1));
    }
}

std::optional<WORD> DecimalWord(std::string_view text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Refuses empty text, signs and other non-digits, trailing characters and values over 65535;
    // from_chars also fails on overflow.
    if (text.empty() || error != std::errc() || stop != end || value > 0xFFFF)
        return std::nullopt;
    return static_cast<WORD>(value);
}
