/*
 * Tests reading version information. Version blocks are taken from PE and ELF images and from
 * files, with VerQueryValueA queries on the eight-bit blocks returned. Sample images are built by
 * encoding a TVersionParts tree as a wide block and wrapping it in a PE image with WritePeImage.
 * BlockOf then extracts an eight-bit block, and the tests query it by path or search its bytes.
 * Robustness is checked by cutting images at every length and by overwriting single header fields
 * through TDamage and Damaged, and each such image must yield no block. Files go through a
 * temporary folder in both host and Windows form.
 */
#include "platform/win/kernel/VersionInfo.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionTree.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/PeWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// FileVersion must stay at index 2 of Strings, because one test replaces that entry. Comments is
// empty to test an empty value, and CompanyName ends in a byte above 0x7F to test the conversion
// to eight-bit text.
TVersionParts SampleParts()
{
    TVersionParts parts;
    parts.Fixed.dwFileVersionMS = 0x00020001;
    parts.Fixed.dwFileVersionLS = 0x00000007;
    parts.Fixed.dwProductVersionMS = 0x00020000;
    parts.Fixed.dwFileOS = VOS__WINDOWS32;
    parts.Fixed.dwFileType = VFT_APP;
    parts.Strings = {{"CompanyName", "Quenmark \xA9"},
                     {"FileDescription", "Sample"},
                     {"FileVersion", "2.1.0.7"},
                     {"Comments", ""},
                     {"ProductName", "Sample Product"}};
    return parts;
}

std::vector<uint8_t> WideBlockOf(const TVersionParts& parts)
{
    // value() throws if the tree cannot be encoded, which fails the test that called it.
    return EncodeWideVersionBlock(VersionTreeOf(parts)).value();
}

std::vector<uint8_t> SampleImage(bool pe32Plus = false)
{
    // pe32Plus selects the PE32+ form of the optional header, so both image kinds carry the same
    // version block.
    return WritePeImage({{RT_ICON, {1, 2, 3, 4}}, {RT_VERSION, WideBlockOf(SampleParts())}}, pe32Plus).Bytes;
}

std::optional<std::vector<uint8_t>> BlockOf(const std::vector<uint8_t>& image)
{
    // Gives nullopt when the image holds no valid version block. The tests on cut and damaged
    // images rely on this.
    return VersionBlockOfImage(TMemoryByteSource(image));
}

std::string QueryString(const std::vector<uint8_t>& block, const std::string& path)
{
    // The returned text is the value's full length. For strings this includes the trailing NUL,
    // which the expected values spell out.
    const void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path, &value, &length))
        return "<none>";
    return std::string(static_cast<const char*>(value), length);
}

// The fixed-width slice that a reader takes after the key "FileVersion" found
// by a byte search of the block's first 254 bytes.
std::string SliceAfterFileVersionKey(const std::vector<uint8_t>& block)
{
    // The search stops at 254 bytes. key + 12 skips the 11 letters of "FileVersion" and their NUL,
    // and the next 10 bytes are returned.
    const std::string head(block.begin(), block.begin() + std::min<size_t>(block.size(), 254));
    const size_t key = head.find("FileVersion");
    if (key == std::string::npos)
        return "<none>";
    return std::string(block.begin() + static_cast<std::ptrdiff_t>(key + 12),
                       block.begin() + static_cast<std::ptrdiff_t>(key + 22));
}

// One number of an image overwritten: 32 bits wide, or 16.
struct TDamage {
    // What labels the case in failure messages.
    const char* What;
    size_t Offset;
    uint32_t Value;
    bool Wide;
};

// The image is taken by value, so each damage case starts from an intact copy.
std::vector<uint8_t> Damaged(std::vector<uint8_t> image, const TDamage& damage)
{
    if (damage.Wide)
        StoreU32(image, damage.Offset, damage.Value);
    else
        StoreU16(image, damage.Offset, damage.Value);
    return image;
}

class VersionFileTest : public TempFolderTest {
protected:
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The file is written under the folder's host path, and the Windows form of the same path
        // is returned for the API calls.
        std::ofstream(Host() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Win(name);
    }
};

} // namespace

TEST(VersionInfo, PeImagesGiveTheirBlockWithEightBitStrings)
{
    // PE32 and PE32+ images must give the same block.
    for (bool pe32Plus : {false, true}) {
        const auto block = BlockOf(SampleImage(pe32Plus));
        ASSERT_TRUE(block) << pe32Plus;

        const void* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(block->data(), "\\", &value, &length));
        ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, value, sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
        EXPECT_EQ(fixed.dwFileVersionMS, 0x00020001u);
        EXPECT_EQ(fixed.dwFileVersionLS, 7u);
        EXPECT_EQ(fixed.dwFileType, VFT_APP);

        ASSERT_TRUE(VerQueryValueA(block->data(), "\\VarFileInfo\\Translation", &value, &length));
        ASSERT_EQ(length, 4u);
        // The Translation value packs language 0x0409 in its low word and code page 0x04E4 in its
        // high word, matching the "040904E4" table key.
        EXPECT_EQ(LoadU32(std::span(static_cast<const uint8_t*>(value), 4), 0), 0x04E40409u);
    }
}

TEST(VersionInfo, StringsAreFoundByPathWithoutRegardToCase)
{
    const std::vector<uint8_t> block = BlockOf(SampleImage()).value();
    struct Case {
        const char* Path;
        std::string Value;
    };
    // Matching ignores case, and doubled or trailing backslashes are accepted. An empty value
    // gives one NUL. A missing name, another language's table, a path below a value, or a partial
    // table key gives no value.
    const Case cases[] = {
        {"\\StringFileInfo\\040904E4\\CompanyName", std::string("Quenmark \xA9\0", 11)},
        {"\\stringfileinfo\\040904e4\\fileversion", std::string("2.1.0.7\0", 8)},
        {"\\StringFileInfo\\\\040904E4\\ProductName\\", std::string("Sample Product\0", 15)},
        {"\\StringFileInfo\\040904E4\\Comments", std::string("\0", 1)},
        {"\\StringFileInfo\\040904E4\\LegalCopyright", "<none>"},
        {"\\StringFileInfo\\040704E4\\CompanyName", "<none>"},
        {"\\StringFileInfo\\040904E4\\CompanyName\\More", "<none>"},
        {"\\StringFileInfo\\040904", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryString(block, c.Path), c.Value) << c.Path;
}

TEST(VersionInfo, AByteSearchFindsTheFileVersionTwelveBytesAfterItsKey)
{
    // Values of every length: the ten bytes after the key are the value and
    // NULs, never a part of the next string's header.
    for (const std::string version : {"1", "1.0", "2.1.0.7", "12.34.56.78", "1.2.3.4-beta"}) {
        TVersionParts parts = SampleParts();
        // Index 2 of Strings is FileVersion.
        parts.Strings[2].second = version;
        const std::vector<uint8_t> block = BlockOf(WritePeImage({{RT_VERSION, WideBlockOf(parts)}}).Bytes).value();
        std::string expected = version.substr(0, 10);
        expected.resize(10, '\0');
        EXPECT_EQ(SliceAfterFileVersionKey(block), expected) << version;
    }
}

TEST(VersionInfo, WideTextBecomesWindows1252)
{
    const std::vector<uint8_t> wide = EncodeWideVersionBlock(VersionTreeOf(SampleParts())).value();
    const uint8_t q[] = {'Q', 0, 'u', 0, 'e', 0};
    // Finds the UTF-16LE start of "Quenmark", whose first two code units the cases overwrite.
    const size_t at = static_cast<size_t>(std::search(wide.begin(), wide.end(), std::begin(q), std::end(q)) -
                                          wide.begin());
    ASSERT_LT(at, wide.size());
    struct Case {
        uint16_t First;
        uint16_t Second;
        std::string Company;
    };
    // 0x20AC, the euro sign, maps to byte 0x80 in Windows-1252, while an unmapped character
    // becomes '?'. A full surrogate pair becomes one '?' and takes the place of 'u', so "?enmark"
    // results. A lone high or low surrogate becomes '?' and the 'u' is kept.
    const Case cases[] = {
        {0x20AC, 'u', "\x80uenmark \xA9"}, {0x4E2D, 'u', "?uenmark \xA9"}, {0xD83D, 0xDE00, "?enmark \xA9"},
        {0xDE00, 'u', "?uenmark \xA9"},    {0xD83D, 'u', "?uenmark \xA9"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = wide;
        StoreU16(damaged, at, c.First);
        StoreU16(damaged, at + 2, c.Second);
        const std::vector<uint8_t> block = BlockOf(WritePeImage({{RT_VERSION, damaged}}).Bytes).value();
        EXPECT_EQ(QueryString(block, "\\StringFileInfo\\040904E4\\CompanyName"), c.Company + std::string(1, '\0'))
            << c.First;
    }
}

TEST_F(VersionFileTest, FilesGiveTheirBlockOrSayWhyNot)
{
    const std::string image = WriteFile("SAMPLE.DLL", SampleImage());
    DWORD handle = 99;
    // The size call sets the handle to 0, overwriting the 99 placed there beforehand.
    const DWORD size = GetFileVersionInfoSizeA(image, &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(image, 0, size, block.data()));
    EXPECT_EQ(QueryString(block, "\\StringFileInfo\\040904E4\\ProductName"), std::string("Sample Product\0", 15));

    SetLastError(ERROR_SUCCESS);
    // A buffer one byte smaller than the reported size fails with ERROR_INSUFFICIENT_BUFFER.
    EXPECT_FALSE(GetFileVersionInfoA(image, 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    struct Case {
        std::string File;
        DWORD Error;
    };
    // An empty file, or text that merely contains the key bytes, is not an image and gives
    // DATA_NOT_FOUND. A PE image without a version resource gives TYPE_NOT_FOUND, and Win() with
    // no name gives ERROR_ACCESS_DENIED.
    const Case cases[] = {
        {Win("MISSING.DLL"), ERROR_FILE_NOT_FOUND},
        {WriteFile("EMPTY.DLL", {}), ERROR_RESOURCE_DATA_NOT_FOUND},
        {WriteFile("README.TXT", {'F', 'i', 'l', 'e', 'V', 'e', 'r', 's', 'i', 'o', 'n'}),
         ERROR_RESOURCE_DATA_NOT_FOUND},
        {WriteFile("ICONS.DLL", WritePeImage({{RT_ICON, {1, 2}}}).Bytes), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {WriteFile("NORSRC.EXE", WritePeImage({}).Bytes), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {Win(), ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileVersionInfoSizeA(c.File, nullptr), 0u) << c.File;
        EXPECT_EQ(GetLastError(), c.Error) << c.File;
        EXPECT_FALSE(GetFileVersionInfoA(c.File, 0, size, block.data())) << c.File;
    }
}

TEST(VersionInfo, EveryTruncationOfAnImageIsRejected)
{
    const std::vector<uint8_t> image = SampleImage();
    ASSERT_TRUE(BlockOf(image));
    // Every strictly shorter prefix must be rejected, down to length 0. The assertion above shows
    // that the whole image is accepted.
    for (size_t size = 0; size < image.size(); ++size) {
        const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(BlockOf(cut)) << size;
    }
}

TEST(VersionInfo, HostileImagesGiveNoVersionInformation)
{
    const TPeImage good = WritePeImage({{RT_VERSION, WideBlockOf(SampleParts())}});
    const size_t sections = good.SectionTable;
    const size_t root = good.Tree;
    // A resource directory header is 16 bytes and each entry is 8, so the name directory follows
    // the root's single entry, and the language directory follows the name directory's one entry.
    // A data entry is 16 bytes, and the block is placed directly after it.
    const size_t names = root + 16 + 8;    // the name directory
    const size_t languages = names + 24;   // the language directory
    const size_t entry = good.DataEntries; // the data entry
    const size_t block = entry + 16;       // the version block
    // Each case overwrites one field. 0x3C is the DOS header's offset to the PE header, and
    // 0x80000000 marks an entry as a subdirectory, with the rest of the value as its offset from
    // the root. Offset 0 therefore points back to the root, and languages - root points to the
    // language directory itself, so a walker that follows these would loop.
    const TDamage cases[] = {
        {"header offset past the end", 0x3C, 0xFFFFFFF0u, true},
        {"no PE signature", good.PeHeader, 0x00004551u, true},
        {"huge section count", good.PeHeader + 6, 0xFFFF, false},
        {"optional header too short", good.PeHeader + 20, 64, false},
        {"unknown optional header", good.PeHeader + 24, 0x10C, false},
        {"no resource directory", good.ResourceEntry - 4 - 8 * 2, 2, true},
        {"resources outside every section", good.ResourceEntry, 0x9000, true},
        {"section without raw data", sections + 16, 0, true},
        {"section data offset past the end", sections + 20, 0xFFFFFF00u, true},
        {"huge entry counts", root + 12, 0xFFFFFFFFu, true},
        {"type entry is no subdirectory", root + 20, 24, true},
        {"subdirectory past the end", root + 20, 0x8FFFFFFFu, true},
        {"name level loops to the root", names + 20, 0x80000000u, true},
        {"language level loops to itself", languages + 20, 0x80000000u | static_cast<uint32_t>(languages - root), true},
        {"data entry past the end", languages + 20, 0x7FFFFFFF, true},
        {"data outside every section", entry, 0x20, true},
        {"data size past the end", entry + 4, 0xFFFFFFFFu, true},
        {"block length past the data", block, 0xFFFF, false},
        {"block length below a header", block, 2, false},
        {"root key is not a version block", block + 6, 'X', false},
    };
    for (const TDamage& c : cases)
        EXPECT_FALSE(BlockOf(Damaged(good.Bytes, c))) << c.What;
}

TEST(VersionInfo, MalformedBlocksInTheCallersBufferAreNotWalkedPastTheirLength)
{
    const std::vector<uint8_t> good = BlockOf(SampleImage()).value();
    const void* value = nullptr;
    UINT length = 0;
    struct Case {
        const char* What;
        size_t Offset;
        uint16_t Length;
        const char* Path;
    };
    // Offset 0 is the root's length, and 72 is the length of a child, which each case makes too
    // small, too large or zero. The query must fail instead of reading beyond what the enclosing
    // length allows.
    const Case cases[] = {
        {"root claims less than its fixed information", 0, 40, "\\"},
        {"root claims less than a header", 0, 3, "\\"},
        {"child claims more than its parent", 72, 0xFFF0, "\\StringFileInfo\\040904E4\\CompanyName"},
        {"child of zero length", 72, 0, "\\VarFileInfo\\Translation"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = good;
        StoreU16(block, c.Offset, c.Length);
        EXPECT_FALSE(VerQueryValueA(block.data(), c.Path, &value, &length)) << c.What;
    }
    EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &length));
}

namespace {

// A small ELF file of three sections: none, the section names and the
// version section (offset 64, in the wide layout).
std::vector<uint8_t> OwnProgramImage()
{
    // VELMORIN_FIXTURES names the fixture folder. If the file cannot be opened, the vector is
    // empty and the ASSERT on the block fails.
    std::ifstream in(std::string(VELMORIN_FIXTURES) + "/fuzz/VersionResource/own-program.elf", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(VersionInfo, OurProgramsCarryTheirBlockInAnElfSection)
{
    const std::vector<uint8_t> image = OwnProgramImage();
    const auto block = BlockOf(image);
    ASSERT_TRUE(block);
    EXPECT_EQ(QueryString(*block, "\\StringFileInfo\\040904E4\\CompanyName"), std::string("Quenmark\0", 9));
    EXPECT_EQ(SliceAfterFileVersionKey(*block), std::string("1.0.0.0\0\0\0", 10));

    for (size_t size = 0; size < image.size(); ++size)
        EXPECT_FALSE(BlockOf(std::vector<uint8_t>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size))))
            << size;

    // 0x28 is the offset of the section header table in a 64-bit ELF header. Headers are 64 bytes
    // each, and the version section is at index 2.
    const size_t sectionTable = LoadU32(image, 0x28);
    const size_t versionSection = sectionTable + 2 * 64;
    // Byte 4 is the ELF class, where 1 means 32-bit, and 0x3A, 0x3C and 0x3E are the header size,
    // the section count and the index of the names section. In the section header, 4 is the type,
    // where 8 means no file bytes, 0x18 is the file offset and 0x20 is the size. 0x10000 exceeds
    // the largest length a block's 16-bit length field can hold.
    const TDamage cases[] = {
        {"32-bit class", 4, 0x01, false},
        {"section table past the end", 0x28, 0xFFFFFF00u, true},
        {"odd section header size", 0x3A, 40, false},
        {"huge section count", 0x3C, 0xFFFF, false},
        {"names index out of range", 0x3E, 3, false},
        {"name offset past the names", versionSection, 0xFFFF, true},
        {"section without file bytes", versionSection + 4, 8, true},
        {"section data past the end", versionSection + 0x18, 0xFFFFFF00u, true},
        {"section larger than a block", versionSection + 0x20, 0x10000, true},
    };
    for (const TDamage& c : cases)
        EXPECT_FALSE(BlockOf(Damaged(image, c))) << c.What;
}
