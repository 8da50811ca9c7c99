/*
 * Turns TVersionParts into the node tree of a version block. The root "VS_VERSION_INFO" carries
 * the fixed information. Its "StringFileInfo" child holds one string table, and its "VarFileInfo"
 * child holds the translation that names that table.
 */
#include "platform/win/kernel/VersionTree.h"

#include "platform/rtl/StrUtils.h"

#include <cstring>

namespace {

// Copies the value's bytes in memory order, so a DWORD comes out in the host's byte order.
template <typename T>
std::vector<uint8_t> BytesOf(const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

TVersionNode TextNode(const std::string& key, const std::string& text)
{
    return {key, true, std::vector<uint8_t>(text.begin(), text.end()), {}};
}

} // namespace

TVersionNode VersionTreeOf(const TVersionParts& parts)
{
    VS_FIXEDFILEINFO fixed = parts.Fixed;
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;

    // The table key is the language's four hex digits followed by the code page's four; code page
    // 1252 is 0x04E4.
    TVersionNode table{IntToHex(parts.Language, 4) + IntToHex(parts.CodePage, 4), false, {}, {}};
    for (const auto& [key, value] : parts.Strings)
        table.Children.push_back(TextNode(key, value));
    // The language goes in the low 16 bits and the code page in the high 16, so 0x0409 and 1252
    // give 0x04E40409.
    const uint32_t translation = parts.Language | (uint32_t{parts.CodePage} << 16);
    TVersionNode translations{"Translation", false, BytesOf(translation), {}};

    return {"VS_VERSION_INFO",
            false,
            BytesOf(fixed),
            {{"StringFileInfo", false, {}, {std::move(table)}}, {"VarFileInfo", false, {}, {std::move(translations)}}}};
}
