#include "cdcommon/Misc.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/win/kernel/VersionInfo.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kShortStringLength = 255;
constexpr std::size_t kVersionSearchLength = 254;
constexpr char kVersionKey[] = "FileVersion";
constexpr std::size_t kVersionValueOffset = 12; // the key and its NUL
constexpr std::size_t kVersionTextLength = 10;
constexpr char kUnknownVersion[] = "UNKNOWN";

// Deletes the character at which Val fails until the text parses; a position
// past the end (the text ended too early) deletes the last character, so every
// round shortens the text. The text that parses ("" when none does), and its
// value in Value.
template <typename T>
std::string LenientText(std::string text, T& Value)
{
    if (text.size() > kShortStringLength)
        text.resize(kShortStringLength);
    while (!text.empty()) {
        int32_t code = 0;
        Val(text, Value, code);
        if (code == 0)
            return text;
        const std::size_t position = static_cast<std::size_t>(code) - 1;
        text.erase(position < text.size() ? position : text.size() - 1, 1);
    }
    Value = T{};
    return text;
}

template <typename T>
T ParseLenient(const std::string& text)
{
    T value{};
    LenientText(text, value);
    return value;
}

// A real number's text a hundredfold, by moving its decimal point two places
// to the right in the text: "2.10" becomes "210", "1.234" "123.4", "1.5E3"
// "150E3". Multiplying the binary value instead takes 2.10 for 209.99...
std::string HundredfoldText(const std::string& Number)
{
    const std::size_t exponent = Number.find_first_of("Ee");
    const std::string mantissa = Number.substr(0, exponent);
    const std::string rest = exponent == std::string::npos ? std::string() : Number.substr(exponent);
    const std::size_t point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    if (fraction.size() < 2)
        fraction.resize(2, '0');
    const std::string moved = whole + fraction.substr(0, 2);
    return (fraction.size() > 2 ? moved + "." + fraction.substr(2) : moved) + rest;
}

} // namespace

int32_t StrToIntLenient(const std::string& Text)
{
    return ParseLenient<int32_t>(Text);
}

long double StrToFloatLenient(const std::string& Text)
{
    return ParseLenient<long double>(Text);
}

namespace detail {

std::string VersionTextOfBlock(const std::string& Block)
{
    const std::size_t key = Block.substr(0, kVersionSearchLength).find(kVersionKey);
    if (key == std::string::npos)
        return kUnknownVersion;
    const std::size_t start = key + kVersionValueOffset;
    return start < Block.size() ? Block.substr(start, kVersionTextLength) : std::string();
}

} // namespace detail

std::string GetFileVersionStr(const std::string& FileName)
{
    if (!FileExists(FileName))
        return kUnknownVersion;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(FileName, &handle);
    if (size == 0)
        return kUnknownVersion; // no block, so no key in it
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(FileName, handle, size, block.data()))
        return std::string();
    return detail::VersionTextOfBlock(std::string(block.begin(), block.end()));
}

int32_t FileVersionNumber(const std::string& FileName)
{
    const std::string text = GetFileVersionStr(FileName);
    if (text == kUnknownVersion)
        return 0;
    long double value = 0;
    const std::string number = LenientText(text, value);
    if (number.empty())
        return 0;
    int32_t code = 0;
    Val(HundredfoldText(number), value, code);
    return SaturatedInt32(std::trunc(value));
}

int32_t SaturatedInt32(long double Whole)
{
    constexpr long double lowest = std::numeric_limits<int32_t>::min();
    constexpr long double highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(Whole))
        return 0;
    if (Whole <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (Whole >= highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(Whole);
}
