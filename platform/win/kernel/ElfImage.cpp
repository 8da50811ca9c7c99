/*
 * Finds a named section of a 64-bit little-endian ELF file through its section header table.
 * ElfSectionBytes reads the header fields that locate the table, reads the whole table in one go
 * and compares each section's name in the section-name string table. It gives nothing as soon as a
 * read through TByteSource gives nothing.
 */
#include "platform/win/kernel/ElfImage.h"

#include <algorithm>

namespace {

constexpr uint8_t kElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kLittleEndian = 1;
constexpr uint16_t kSectionHeaderSize = 64;
// A section of this type takes no bytes in the file, so there are none to return.
constexpr uint32_t kNoBitsType = 8;

struct TSectionHeader {
    uint32_t NameOffset = 0;
    uint32_t Type = 0;
    uint64_t Offset = 0;
    uint64_t Size = 0;
};

TSectionHeader SectionAt(std::span<const uint8_t> table, size_t index)
{
    const size_t at = index * kSectionHeaderSize;
    // The ELF64 section header fields used: name offset, type, file offset and size.
    return {LoadU32(table, at), LoadU32(table, at + 4), LoadU64(table, at + 0x18), LoadU64(table, at + 0x20)};
}

bool HasName(const TByteSource& image, const TSectionHeader& names, uint32_t offset, std::string_view name)
{
    // There must be room for the name and its terminating zero inside the string table; the zero
    // check below keeps "abc" from matching a stored "abcd".
    if (offset >= names.Size || names.Size - offset < name.size() + 1)
        return false;
    const auto bytes = image.Bytes(names.Offset + offset, name.size() + 1);
    return bytes && std::equal(name.begin(), name.end(), bytes->begin()) && bytes->back() == 0;
}

} // namespace

bool IsElfImage(const TByteSource& image)
{
    uint8_t ident[6] = {};
    return image.Read(0, ident) && std::equal(std::begin(kElfMagic), std::end(kElfMagic), ident) &&
        ident[4] == kClass64 && ident[5] == kLittleEndian;
}

std::optional<std::vector<uint8_t>> ElfSectionBytes(const TByteSource& image, std::string_view name, uint64_t maxSize)
{
    if (!IsElfImage(image))
        return std::nullopt;
    // ELF64 header fields: section table offset, entry size, entry count and the index of the name
    // table.
    const std::optional<uint64_t> tableOffset = image.U64(0x28);
    const std::optional<uint16_t> entrySize = image.U16(0x3A);
    const std::optional<uint16_t> count = image.U16(0x3C);
    const std::optional<uint16_t> namesIndex = image.U16(0x3E);
    // An empty optional compares unequal to 64, so a failed entry-size read is refused too.
    if (!tableOffset || entrySize != kSectionHeaderSize || !count || !namesIndex || *namesIndex >= *count)
        return std::nullopt;
    const auto table = image.Bytes(*tableOffset, uint64_t{*count} * kSectionHeaderSize);
    if (!table)
        return std::nullopt;
    const TSectionHeader names = SectionAt(*table, *namesIndex);
    for (size_t i = 0; i < *count; ++i) {
        const TSectionHeader section = SectionAt(*table, i);
        if (!HasName(image, names, section.NameOffset, name))
            continue;
        // Only the first section with the name is looked at; if it has no file bytes or is too
        // large the answer is nothing, whatever later sections hold.
        if (section.Type == kNoBitsType || section.Size > maxSize)
            return std::nullopt;
        return image.Bytes(section.Offset, section.Size);
    }
    return std::nullopt;
}
