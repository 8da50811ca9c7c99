/*
 * Reads one resource out of a PE image straight from its bytes. TPeReader follows the offset at
 * 0x3C to the PE signature, then the COFF and optional headers, data directory entry 2 and the
 * section table. It maps the resource RVA to a file area and descends the type, name and language
 * levels of the resource tree, copying the bytes the last entry points at, capped at maxSize.
 * Every read goes through optional-returning accessors checked against the file or area, so a
 * malformed image yields nothing rather than a partial result. ReadHeaders must run first because
 * it fills FSections.
 */
#include "platform/win/kernel/PeImage.h"

#include <algorithm>

namespace {

constexpr uint16_t kMzSignature = 0x5A4D;
constexpr uint32_t kPeSignature = 0x00004550;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
// The resource table is the third data directory, each entry being an RVA followed by a size.
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint64_t kDirectoryEntrySize = 8;
// In an entry's name field the high bit marks a string name; in its target field it marks a
// subdirectory offset.
constexpr uint32_t kHighBit = 0x80000000u;

// Filled from each 40-byte section header: the virtual address at 12, the raw data size at 16 and
// the raw data offset at 20.
struct TSection {
    uint32_t VirtualAddress = 0;
    uint32_t RawSize = 0;
    uint32_t RawOffset = 0;
};

// A file range [Start, End) that the resource tree's offsets are relative to.
struct TArea {
    uint64_t Start = 0;
    uint64_t End = 0;
};

class TPeReader {
public:
    explicit TPeReader(const TByteSource& image) : FImage(image) {}

    std::optional<std::vector<uint8_t>> ResourceOfType(WORD type, uint32_t maxSize)
    {
        const std::optional<uint32_t> resourceRva = ReadHeaders();
        const std::optional<TArea> tree = resourceRva ? AreaOfRva(*resourceRva) : std::nullopt;
        if (!tree)
            return std::nullopt;
        // Type, then name, then language: the first two lead to subdirectories.
        std::optional<uint32_t> entry = FindEntry(*tree, 0, type);
        // The type entry must lead to a name directory, and the first name entry to a language
        // directory; the first entry of each is taken. A plain data target at either level ends
        // the search with nothing.
        for (int level = 0; level < 2 && entry; ++level)
            entry = (*entry & kHighBit) != 0 ? FindEntry(*tree, *entry & ~kHighBit, std::nullopt) : std::nullopt;
        return entry ? DataOfEntry(*tree, *entry, maxSize) : std::nullopt;
    }

private:
    // Reads the headers and the section table; gives the resource tree's RVA.
    std::optional<uint32_t> ReadHeaders()
    {
        if (!IsExecutableImage(FImage))
            return std::nullopt;
        const std::optional<uint32_t> peOffset = FImage.U32(0x3C);
        if (!peOffset || FImage.U32(*peOffset) != kPeSignature)
            return std::nullopt;
        // The COFF header follows the 4-byte "PE\0\0" signature. It holds the section count at +2
        // and the optional header size at +16, and the optional header starts 20 bytes in.
        const uint64_t coff = uint64_t{*peOffset} + 4;
        const std::optional<uint16_t> sectionCount = FImage.U16(coff + 2);
        const std::optional<uint16_t> optionalSize = FImage.U16(coff + 16);
        const uint64_t optional = coff + 20;
        const std::optional<uint16_t> magic = FImage.U16(optional);
        if (!sectionCount || !optionalSize || !magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic))
            return std::nullopt;
        // Data directories begin 96 bytes into a PE32 optional header and 112 into a PE32+ one.
        // The directory count is the dword just before them.
        const uint64_t directories = optional + (*magic == kPe32Magic ? 96 : 112);
        const std::optional<uint32_t> directoryCount = FImage.U32(directories - 4);
        const uint64_t resourceDirectory = directories + kResourceDirectoryIndex * 8;
        // The count must cover index 2, and the entry must end within the declared optional
        // header. With PE32 and a size of 224, the entry ends at 120, which fits.
        if (!directoryCount || *directoryCount <= kResourceDirectoryIndex ||
            resourceDirectory + 8 > optional + *optionalSize)
            return std::nullopt;
        const std::optional<uint32_t> resourceRva = FImage.U32(resourceDirectory);
        // An RVA of 0 means the image has no resources. The section table follows the optional
        // header's declared size, not a fixed one.
        if (!resourceRva || *resourceRva == 0 || !ReadSections(optional + *optionalSize, *sectionCount))
            return std::nullopt;
        return resourceRva;
    }

    bool ReadSections(uint64_t offset, uint16_t count)
    {
        const auto table = FImage.Bytes(offset, count * kSectionHeaderSize);
        if (!table)
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            const size_t header = i * kSectionHeaderSize;
            FSections.push_back(
                {LoadU32(*table, header + 12), LoadU32(*table, header + 16), LoadU32(*table, header + 20)});
        }
        return true;
    }

    // The file range from an RVA to the end of its section's raw data.
    std::optional<TArea> AreaOfRva(uint32_t rva) const
    {
        for (const TSection& section : FSections) {
            // A section matches only where its raw data covers the RVA. The check on rva >=
            // VirtualAddress comes first, so the unsigned subtraction cannot wrap.
            if (rva < section.VirtualAddress || rva - section.VirtualAddress >= section.RawSize)
                continue;
            const uint64_t start = uint64_t{section.RawOffset} + (rva - section.VirtualAddress);
            // Take RawOffset 0x400, RawSize 0x200, VirtualAddress 0x3000 and RVA 0x3010: the area
            // is [0x410, 0x600), with its end clipped to the file size.
            const uint64_t end = std::min<uint64_t>(uint64_t{section.RawOffset} + section.RawSize, FImage.Size());
            if (start >= end)
                return std::nullopt;
            return TArea{start, end};
        }
        return std::nullopt;
    }

    // In the directory at `directory` (relative to the tree), the target of
    // the entry of the given integer id, or of the first entry when none is
    // given. A target with the high bit set is a subdirectory.
    std::optional<uint32_t> FindEntry(const TArea& tree, uint32_t directory, std::optional<WORD> id) const
    {
        const uint64_t start = tree.Start + directory;
        // A directory's 16-byte header holds the count of named entries at 12 and of id entries at
        // 14; the 8-byte entries follow it.
        const auto counts = Range(tree, start, 16);
        if (!counts)
            return std::nullopt;
        const uint64_t count = uint64_t{LoadU16(*counts, 12)} + LoadU16(*counts, 14);
        const auto entries = Range(tree, start + 16, count * kDirectoryEntrySize);
        if (!entries)
            return std::nullopt;
        for (uint64_t i = 0; i < count; ++i) {
            const uint32_t name = LoadU32(*entries, i * kDirectoryEntrySize);
            const uint32_t target = LoadU32(*entries, i * kDirectoryEntrySize + 4);
            // With an id, named entries are skipped and only the low 16 bits are compared, so only
            // an integer id can match.
            if (id && ((name & kHighBit) != 0 || (name & 0xFFFF) != *id))
                continue;
            return target;
        }
        return std::nullopt;
    }

    // The data that a language entry leads to; a subdirectory there is a
    // malformed tree.
    std::optional<std::vector<uint8_t>> DataOfEntry(const TArea& tree, uint32_t entry, uint32_t maxSize) const
    {
        if ((entry & kHighBit) != 0)
            return std::nullopt;
        // A data entry holds an RVA at 0 and a size at 4. That RVA is resolved through the
        // sections again rather than taken as an offset in the tree.
        const auto dataEntry = Range(tree, tree.Start + entry, 8);
        if (!dataEntry)
            return std::nullopt;
        const std::optional<TArea> data = AreaOfRva(LoadU32(*dataEntry, 0));
        const uint32_t size = std::min(LoadU32(*dataEntry, 4), maxSize);
        // The size is capped before the range check, so a truncated read succeeds only when the
        // capped length lies within the data's section.
        return data ? Range(*data, data->Start, size) : std::nullopt;
    }

    std::optional<std::vector<uint8_t>> Range(const TArea& area, uint64_t start, uint64_t count) const
    {
        // Comparing count with End - start, after start is known to be at most End, keeps the
        // check free of overflow for any 64-bit count.
        if (start < area.Start || start > area.End || count > area.End - start)
            return std::nullopt;
        return FImage.Bytes(start, count);
    }

    // A reference: the reader must not outlive the source, which holds in PeResourceOfType, where
    // it lives only for one call.
    const TByteSource& FImage;
    std::vector<TSection> FSections;
};

} // namespace

bool IsExecutableImage(const TByteSource& image)
{
    // U16 gives nothing for an image under two bytes, and an empty optional never equals the
    // signature.
    return image.U16(0) == kMzSignature;
}

std::optional<std::vector<uint8_t>> PeResourceOfType(const TByteSource& image, WORD type, uint32_t maxSize)
{
    return TPeReader(image).ResourceOfType(type, maxSize);
}
