/*
 * Builds a small PE image in memory whose only section is ".rsrc", holding the given resources.
 * WritePeImage writes a 64-byte DOS header, the PE and optional headers with a resource data
 * directory, one section header, pads to the file alignment, then appends the section from
 * ResourceSection. TPeImage records the offset of each part, so tests can overwrite fields with
 * StoreU16, StoreU32 or Patched. WriteVersionedImage uses it to write a file carrying a version
 * resource with a FileVersion string.
 */
#include "tests/support/PeWriter.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionBlock.h"
#include "platform/win/kernel/VersionTree.h"

#include <filesystem>
#include <fstream>

namespace {

// The section is given RVA 0x1000 and file offset 0x200; the PE header sits at 0x40, right after
// the DOS header.
constexpr uint32_t kSectionRva = 0x1000;
constexpr size_t kPeHeader = 0x40;
constexpr size_t kFileAlignment = 0x200;

// Values are appended little-endian, low byte first.
void AppendU16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    AppendU16(bytes, value & 0xFFFF);
    AppendU16(bytes, value >> 16);
}

// A resource directory with one id entry.
void AppendDirectory(std::vector<uint8_t>& tree, uint32_t id, uint32_t target)
{
    // The 14 zero bytes cover the characteristics, time stamp, major and minor version and
    // named-entry count; with the id count and one 8-byte entry a directory is 24 bytes.
    tree.resize(tree.size() + 14, 0);
    AppendU16(tree, 1);
    AppendU32(tree, id);
    AppendU32(tree, target);
}

// The ".rsrc" section: for each resource three one-entry directories, then
// the data entries, then the data. Offsets are relative to the section.
std::vector<uint8_t> ResourceSection(const std::vector<TPeResource>& resources, size_t& dataEntries)
{
    constexpr uint32_t kSubdirectory = 0x80000000u;
    constexpr size_t kDirectorySize = 24;
    const size_t count = resources.size();
    // Layout: a root of 16 bytes plus 8 per entry, then two 24-byte directories per resource, then
    // 16-byte data entries. For one resource the root ends at 24, the name and language
    // directories lie at 24 and 48, the data entry at 72 and the data at 88.
    dataEntries = 16 + count * 8 + count * 2 * kDirectorySize;

    std::vector<uint8_t> tree;
    tree.resize(14, 0);
    AppendU16(tree, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        AppendU32(tree, resources[i].Type);
        // The high bit marks a subdirectory; entry i points to resource i's name directory at 16 +
        // count*8 + i*48.
        AppendU32(tree, kSubdirectory | static_cast<uint32_t>(16 + count * 8 + i * 2 * kDirectorySize));
    }
    for (size_t i = 0; i < count; ++i) {
        // The language directory follows directly after the name directory about to be appended.
        // Its 0x409 entry lacks the high bit, so it points to the data entry as a leaf.
        const size_t languages = tree.size() + kDirectorySize;
        AppendDirectory(tree, 1, kSubdirectory | static_cast<uint32_t>(languages));
        AppendDirectory(tree, 0x409, static_cast<uint32_t>(dataEntries + i * 16));
    }
    size_t data = dataEntries + count * 16;
    for (const TPeResource& resource : resources) {
        // A data entry holds the data's RVA (not its section offset), its size, a code page of 0
        // and a reserved 0.
        AppendU32(tree, kSectionRva + static_cast<uint32_t>(data));
        AppendU32(tree, static_cast<uint32_t>(resource.Data.size()));
        AppendU32(tree, 0);
        AppendU32(tree, 0);
        // Each piece of data starts on 4 bytes: a 5-byte resource moves the next one by 8.
        data += (resource.Data.size() + 3) & ~size_t{3};
    }
    for (const TPeResource& resource : resources) {
        tree.insert(tree.end(), resource.Data.begin(), resource.Data.end());
        // This padding matches the one used for the offsets above, so the data lands where the
        // entries say.
        tree.resize((tree.size() + 3) & ~size_t{3}, 0);
    }
    return tree;
}

} // namespace

void StoreU16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void StoreU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    StoreU16(bytes, offset, value & 0xFFFF);
    StoreU16(bytes, offset + 2, value >> 16);
}

TPeImage WritePeImage(const std::vector<TPeResource>& resources, bool pe32Plus)
{
    TPeImage image;
    size_t dataEntries = 0;
    const std::vector<uint8_t> section = ResourceSection(resources, dataEntries);
    // 224 and 240 are the optional-header sizes of PE32 and PE32+ with 16 data directories.
    const uint16_t optionalSize = pe32Plus ? 240 : 224;

    std::vector<uint8_t>& bytes = image.Bytes;
    bytes.resize(kPeHeader, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Offset 0x3C of the DOS header points to the PE header.
    StoreU32(bytes, 0x3C, kPeHeader);
    image.PeHeader = bytes.size();
    bytes.insert(bytes.end(), {'P', 'E', 0, 0});
    AppendU16(bytes, pe32Plus ? 0x8664 : 0x14C); // machine
    AppendU16(bytes, 1);                         // sections
    // Time stamp, symbol table pointer and symbol count stay zero.
    bytes.resize(bytes.size() + 12, 0);
    AppendU16(bytes, optionalSize);
    AppendU16(bytes, 0x0102); // executable image

    const size_t optional = bytes.size();
    bytes.resize(optional + optionalSize, 0);
    // The magic 0x10B marks PE32 and 0x20B PE32+.
    StoreU16(bytes, optional, pe32Plus ? 0x20B : 0x10B);
    // The data directories start 96 or 112 bytes into the optional header; the field just before
    // them, the directory count, is set to 16.
    const size_t directories = optional + (pe32Plus ? 112 : 96);
    StoreU32(bytes, directories - 4, 16);
    // The resource directory is entry 2, each entry 8 bytes (RVA, size).
    image.ResourceEntry = directories + 2 * 8;
    StoreU32(bytes, image.ResourceEntry, kSectionRva);
    StoreU32(bytes, image.ResourceEntry + 4, static_cast<uint32_t>(section.size()));

    image.SectionTable = bytes.size();
    bytes.insert(bytes.end(), {'.', 'r', 's', 'r', 'c', 0, 0, 0});
    AppendU32(bytes, static_cast<uint32_t>(section.size())); // virtual size
    AppendU32(bytes, kSectionRva);
    AppendU32(bytes, static_cast<uint32_t>(section.size())); // raw size
    AppendU32(bytes, kFileAlignment);                        // raw offset
    // Pointers to relocations and line numbers, their counts and the characteristics stay zero.
    bytes.resize(bytes.size() + 16, 0);                      // relocations, flags
    // The headers take 344 bytes at most, so padding to 0x200 puts the section at the raw offset
    // its header gives.
    bytes.resize(kFileAlignment, 0);

    image.Tree = bytes.size();
    // DataEntries is the file offset of the first data entry, for tests that patch it.
    image.DataEntries = image.Tree + dataEntries;
    bytes.insert(bytes.end(), section.begin(), section.end());
    return image;
}

void WriteVersionedImage(const std::string& windowsPath, const std::string& fileVersion)
{
    TVersionParts parts;
    parts.Strings = {{"FileVersion", fileVersion}};
    const std::vector<uint8_t> block = EncodeWideVersionBlock(VersionTreeOf(parts)).value();
    const std::vector<uint8_t> bytes = WritePeImage({{RT_VERSION, block}}).Bytes;
    // The Windows path is mapped to the host file system, and its parent folders are created
    // before the file is written.
    const std::filesystem::path host = HostPathOf(windowsPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
