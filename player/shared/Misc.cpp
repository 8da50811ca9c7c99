#include "player/shared/Misc.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/win/kernel/VersionInfo.h"

#include <algorithm>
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

// Parses with Parse (a Val overload) and deletes the character it reports
// until the text parses; a position past the end (the text ended too early)
// deletes the last character, so every round shortens the text.
template <typename T>
T ParseLenient(std::string text)
{
    if (text.size() > kShortStringLength)
        text.resize(kShortStringLength);
    while (!text.empty()) {
        T value{};
        int32_t code = 0;
        Val(text, value, code);
        if (code == 0)
            return value;
        const std::size_t position = static_cast<std::size_t>(code) - 1;
        text.erase(position < text.size() ? position : text.size() - 1, 1);
    }
    return T{};
}

// A version number's hundredths, cut toward zero; a product within a binary
// rounding of a whole number ("4.70" is stored a hair below 4.7) is that
// number.
long double TruncHundredths(long double Value)
{
    const long double Hundredths = Value * 100.0L;
    const long double Whole = std::nearbyint(Hundredths);
    if (std::fabs(Hundredths - Whole) <= 1e-9L * std::max(1.0L, std::fabs(Whole)))
        return Whole;
    return std::trunc(Hundredths);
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
    return SaturatedInt32(TruncHundredths(StrToFloatLenient(text)));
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
