// This test program embeds tests/fixtures/resources/sample, as a program
// embeds resources/<program>: its own module and its own file carry them.
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionInfo.h"
#include "platform/win/user/Icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads the fixture as raw bytes. A file that cannot be opened gives an empty string.
std::string FixtureText(const std::string& name)
{
    std::ifstream in(std::string(VELMORIN_FIXTURES) + "/resources/sample/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ResourceText(const TResourceName& name, const TResourceName& type)
{
    const HRSRC found = FindResourceA(HInstance, name, type);
    if (!found)
        return "<none>";
    const auto* data = static_cast<const char*>(LockResource(LoadResource(HInstance, found)));
    return std::string(data, SizeofResource(HInstance, found));
}

// Finds the running test's own executable through /proc/self/exe and converts it to a
// Windows-style path for the version calls.
std::string OwnProgramFile()
{
    return WindowsPathOf(std::filesystem::read_symlink("/proc/self/exe").string());
}

std::string Query(const std::vector<uint8_t>& block, const std::string& path)
{
    const void* value = nullptr;
    UINT length = 0;
    // The length VerQueryValueA reports is used as it stands, so a string value comes back with
    // any terminating NUL it counts. The expectations spell that NUL out.
    if (!VerQueryValueA(block.data(), path, &value, &length))
        return "<none>";
    return std::string(static_cast<const char*>(value), length);
}

} // namespace

TEST(EmbeddedResources, FilesAreResourcesOfTheirTypeFolderAndName)
{
    EXPECT_EQ(ResourceText("TSAMPLEFORM", "FORM"), FixtureText("FORM/TSampleForm.dfm"));
    // Lower-case names and types find the same resource, so the lookup ignores case.
    EXPECT_EQ(ResourceText("tsampleform", "form"), FixtureText("FORM/TSampleForm.dfm"));
    EXPECT_EQ(ResourceText(MAKEINTRESOURCEA(5), RT_BITMAP), FixtureText("BITMAP/5.bmp").substr(14))
        << "a bitmap resource has no file header";
    EXPECT_EQ(ResourceText("EMPTY", RT_RCDATA), "");
    // The name exists under FORM but not under RCDATA, so the type is part of the lookup key. The
    // failure sets ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(ResourceText("TSampleForm", RT_RCDATA), "<none>");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(EmbeddedResources, IconsLoadOnceAtTheirLargerSize)
{
    const HICON icon = LoadIconA(HInstance, "mainicon");
    ASSERT_NE(icon, 0u);
    // A second load, under another case of the name, returns the same handle, so the icon is not
    // loaded anew.
    EXPECT_EQ(LoadIconA(HInstance, "MAINICON"), icon) << "loaded once";
    const detail::TIconImage* image = detail::FindIcon(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colour.Width(), 32) << "the image nearest 32 x 32 of the file's two";
    EXPECT_EQ(image->colour.ColorOf(image->colour.Value(0, 5)), RGB(255, 0, 0));
    EXPECT_EQ(image->colour.ColorOf(image->colour.Value(31, 5)), RGB(0, 0, 255));
    EXPECT_EQ(image->mask.Value(3, 0), 1u) << "the top row shows through";
    EXPECT_EQ(image->mask.Value(3, 1), 0u);
    EXPECT_EQ(LoadIconA(HInstance, "NOSUCHICON"), 0u);
}

TEST(EmbeddedResources, StringFilesFillTheStringTables)
{
    struct Case {
        UINT Id;
        std::string Text;
    };
    // String ids fall in blocks of 16, so ids 1, 16 and 17 span two tables. Ids 2 and 18 are
    // absent from their blocks and load as empty strings with length 0.
    const Case cases[] = {{1, "One"}, {16, "Sixteen"}, {17, "Seventeen has = inside"}, {2, ""}, {18, ""}};
    for (const Case& c : cases) {
        char buffer[64];
        // The return value counts characters without the terminator: 7 for "Sixteen".
        EXPECT_EQ(LoadStringA(HInstance, c.Id, buffer, sizeof buffer), static_cast<int32_t>(c.Text.size())) << c.Id;
        EXPECT_EQ(std::string(buffer), c.Text) << c.Id;
    }
}

TEST(EmbeddedResources, TheProgramFileCarriesItsVersionBlock)
{
    const std::string program = OwnProgramFile();
    const DWORD size = GetFileVersionInfoSizeA(program, nullptr);
    ASSERT_GT(size, 0u) << program << " error " << GetLastError();
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program, 0, size, block.data()));

    const void* value = nullptr;
    UINT length = 0;
    // The root path "\\" yields the fixed block. It is copied out with memcpy rather than read in
    // place from the byte buffer.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00020005u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00020005u) << "the product version defaults to the file version";
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\CompanyName"), std::string("Quenmark\0", 9));
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\ProductName"), std::string("Sample\0", 7));
    EXPECT_EQ(Query(block, "\\VarFileInfo\\Translation"), std::string("\x09\x04\xE4\x04", 4));

    // A byte search of the first 254 bytes finds the file version 12 bytes
    // after its key, followed by NULs.
    const std::string head(block.begin(), block.begin() + std::min<size_t>(254, block.size()));
    // The search finds the start of "FileVersion", and the value starts 12 bytes on, past its 11
    // characters and one more byte. The ten bytes compared are seven characters and three NULs.
    const size_t key = head.find("FileVersion");
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(head.substr(key + 12, 10), std::string("2.5.0.1\0\0\0", 10));

    // The module's own resource table also carries the version block, as resource 1 of RT_VERSION.
    EXPECT_NE(FindResourceA(HInstance, MAKEINTRESOURCEA(1), RT_VERSION), 0u);
}

TEST(EmbeddedResources, OurProgramsCarryTheVersionOfTheirDescription)
{
    struct Case {
        const char* Program;
        std::string ProductName;
    };
    // There is one case per program. The product name varies by program, while the company name
    // and file version are the same for all.
    const Case cases[] = {{"/programs/Velmorin32", std::string("Velmorin32\0", 11)}};
    for (const Case& c : cases) {
        const std::string program = WindowsPathOf(std::string(VELMORIN_BINARY_DIR) + c.Program);
        std::vector<uint8_t> block(GetFileVersionInfoSizeA(program, nullptr));
        ASSERT_TRUE(GetFileVersionInfoA(program, 0, static_cast<DWORD>(block.size()), block.data())) << c.Program;
        EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\CompanyName"), std::string("Quenmark\0", 9));
        EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\FileVersion"), std::string("1.0.0.0\0", 8));
        EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\ProductName"), c.ProductName);
    }
}
