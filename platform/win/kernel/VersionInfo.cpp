/*
 * Serves the version functions. The wide version block is taken from an ELF section or a PE
 * RT_VERSION resource, parsed, and checked for the root key "VS_VERSION_INFO". It is then
 * re-encoded in the 8-bit layout that callers receive. GetFileVersionInfoSizeA and
 * GetFileVersionInfoA each read and convert the file anew, and VerQueryValueA searches the bytes
 * the caller was given.
 */
#include "platform/win/kernel/VersionInfo.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/ElfImage.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/PeImage.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionBlock.h"

#include <cstring>

namespace {

constexpr char kRootKey[] = "VS_VERSION_INFO";

// The version block of a file, with the last error set when there is none.
std::optional<std::vector<uint8_t>> VersionBlockOfFile(const std::string& fileName)
{
    const TFileByteSource file(HostPathOf(fileName));
    if (file.Error() != 0) {
        SetLastError(file.Error());
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> block = VersionBlockOfImage(file);
    // A recognised executable without version data gives ERROR_RESOURCE_TYPE_NOT_FOUND. A file
    // that is neither a PE nor an ELF image gives ERROR_RESOURCE_DATA_NOT_FOUND.
    if (!block)
        SetLastError(IsExecutableImage(file) || IsElfImage(file) ? ERROR_RESOURCE_TYPE_NOT_FOUND
                                                                 : ERROR_RESOURCE_DATA_NOT_FOUND);
    return block;
}

bool NamesRoot(const std::string& path)
{
    // A path made only of backslashes, or an empty path, names the root.
    return path.find_first_not_of('\\') == std::string::npos;
}

} // namespace

std::optional<std::vector<uint8_t>> VersionBlockOfImage(const TByteSource& image)
{
    const std::optional<std::vector<uint8_t>> wide = IsElfImage(image)
        ? ElfSectionBytes(image, kVersionSectionName, kMaxVersionBlockSize)
        : PeResourceOfType(image, RT_VERSION, kMaxVersionBlockSize);
    const std::optional<TVersionNode> root = wide ? ParseWideVersionBlock(*wide) : std::nullopt;
    // A tree whose root key differs counts as having no version block.
    if (!root || root->Key != kRootKey)
        return std::nullopt;
    return EncodeAnsiVersionBlock(*root);
}

DWORD GetFileVersionInfoSizeA(const std::string& fileName, DWORD* handle)
{
    // The handle is always set to 0 when given.
    if (handle)
        *handle = 0;
    const std::optional<std::vector<uint8_t>> block = VersionBlockOfFile(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(const std::string& fileName, DWORD, DWORD length, void* data)
{
    const std::optional<std::vector<uint8_t>> block = VersionBlockOfFile(fileName);
    if (!block)
        return FALSE;
    // length must cover the whole converted block, which is the size GetFileVersionInfoSizeA
    // reports for the same file.
    if (!data || length < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, UINT* length)
{
    if (!block || !buffer || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* bytes = static_cast<const uint8_t*>(block);
    // The block's first 16-bit field gives its own length, and the search is limited to that many
    // bytes.
    const std::span<const uint8_t> whole(bytes, LoadU16(std::span(bytes, 2), 0));
    const auto value = FindAnsiVersionValue(whole, subBlock);
    // The root's value is the fixed file information. A root value shorter than VS_FIXEDFILEINFO
    // is reported as not found.
    if (!value || (NamesRoot(subBlock) && value->size() < sizeof(VS_FIXEDFILEINFO))) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    *buffer = value->data();
    *length = static_cast<UINT>(value->size());
    return TRUE;
}
