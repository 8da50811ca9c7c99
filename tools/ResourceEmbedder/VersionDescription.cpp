/*
 * Parses a version description into TVersionParts. Each Key=Value string is kept in written order,
 * and repeated keys are refused. The fixed file and product numbers are then derived from
 * FileVersion and ProductVersion, and the fixed OS and file type are set.
 */
#include "tools/ResourceEmbedder/VersionDescription.h"

#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/KeyValueLines.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

std::optional<std::string> ValueOf(const TVersionParts& parts, const std::string& key)
{
    // Linear search with exact comparison, so "fileversion" is a separate key and does not count
    // as FileVersion.
    for (const auto& [known, value] : parts.Strings)
        if (known == key)
            return value;
    return std::nullopt;
}

// "1.2.3.4" as the two 32-bit halves of the fixed information.
std::array<DWORD, 2> VersionNumbers(const std::string& key, const std::string& text)
{
    // Built once up front so every failure throws the same message.
    const Exception malformed(key + " \"" + text + "\" is not four numbers 0..65535 joined by \".\"");
    std::vector<DWORD> numbers;
    for (size_t from = 0;;) {
        // min turns npos into text.size(), so the last part runs to the end.
        const size_t dot = std::min(text.find('.', from), text.size());
        // An empty part fails DecimalWord, so "1..2.3" and a trailing dot are refused.
        const std::optional<WORD> number = DecimalWord(std::string_view(text).substr(from, dot - from));
        if (!number)
            throw malformed;
        numbers.push_back(*number);
        if (dot == text.size())
            break;
        from = dot + 1;
    }
    if (numbers.size() != 4)
        throw malformed;
    return {numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]};
}

} // namespace

TVersionParts ParseVersionDescription(const std::string& text)
{
    TVersionParts parts;
    ForEachKeyValueLine(text, [&](int32_t line, const std::string& key, const std::string& value) {
        // Checked before adding, so the error names the line of the second occurrence.
        if (ValueOf(parts, key))
            throw Exception("line " + std::to_string(line) + ": " + key + " is given twice");
        parts.Strings.emplace_back(key, value);
    });
    const std::optional<std::string> fileVersion = ValueOf(parts, "FileVersion");
    if (!fileVersion)
        throw Exception("the version description has no FileVersion");
    const auto file = VersionNumbers("FileVersion", *fileVersion);
    // When ProductVersion is absent, FileVersion's text is used, so both fixed pairs match.
    const auto product = VersionNumbers("ProductVersion", ValueOf(parts, "ProductVersion").value_or(*fileVersion));
    parts.Fixed.dwFileVersionMS = file[0];
    parts.Fixed.dwFileVersionLS = file[1];
    parts.Fixed.dwProductVersionMS = product[0];
    parts.Fixed.dwProductVersionLS = product[1];
    parts.Fixed.dwFileOS = VOS__WINDOWS32;
    parts.Fixed.dwFileType = VFT_APP;
    return parts;
}
