/*
 * Tests for ReadResourceFolders, which turns folders laid out as TYPE/NAME.ext into embedded
 * resources. Each test builds files in a fresh temporary folder through Write and reads the folder
 * back. It then compares the types, names and data, or the message of the Exception raised for a
 * bad layout.
 */
#include "tools/ResourceEmbedder/ResourceFolder.h"

#include "platform/rtl/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// One file to create: Path is relative to the fixture's folder, and Content is written byte for
// byte.
struct TFile {
    std::string Path;
    std::string Content;
};

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the created folder's
        // name only after the call; data() is writable since C++17.
        std::string pattern = (fs::temp_directory_path() / "resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
    }

    void TearDown() override { fs::remove_all(FFolder); }

    void Write(const std::vector<TFile>& files)
    {
        for (const TFile& file : files) {
            // Parent folders come first, so nested paths such as "cursor/HandPointer.cur" can be
            // written; binary mode keeps NUL bytes and "\n" unchanged.
            fs::create_directories((FFolder / file.Path).parent_path());
            std::ofstream(FFolder / file.Path, std::ios::binary) << file.Content;
        }
    }

    fs::path FFolder;
};

// Two signature bytes, twelve zero bytes, then the payload: the reader keeps only what follows the
// first fourteen bytes, so the expected data is "INFO".
const std::string kBitmap = std::string("BM") + std::string(12, '\0') + "INFO";

} // namespace

TEST_F(ResourceFolderTest, TypeFoldersAndFileNamesGiveTypesAndNames)
{
    Write({{"cursor/HandPointer.cur", "hand"},
           {"BITMAP/7.bmp", kBitmap},
           {"AVI/BrowseAvi.avi", "avi"},
           {"AVI/.hidden", "skipped"},
           {"STRING/a.txt", "3=Three\n40=Forty\n"}});
    struct TExpected {
        TResourceName Type;
        TResourceName Name;
        std::string Data;
    };
    // Order follows folder names compared byte by byte, so "cursor" comes after the upper-case
    // folders. Names are upper-cased, a numeric file name gives a numeric id, ".hidden" gives
    // nothing, and a.txt gives two blocks. Id 3 lands in block 3/16+1 = 1 at slot 3: three empty
    // slots of two zero bytes, a two-byte length 5, the five characters, then twelve empty slots
    // (24 bytes). Id 40 goes to block 3, slot 8, after 16 zero bytes.
    const TExpected expected[] = {
        {"AVI", "BROWSEAVI", "avi"},
        {RT_BITMAP, 7, "INFO"},
        {RT_STRING, 1, std::string("\0\0\0\0\0\0\5\0Three", 13) + std::string(24, '\0')},
        {RT_STRING, 3, std::string(16, '\0') + std::string("\5\0Forty", 7) + std::string(14, '\0')},
        {RT_CURSOR, "HANDPOINTER", "hand"},
    };
    const std::vector<TEmbeddedResource> resources = ReadResourceFolders({FFolder});
    ASSERT_EQ(resources.size(), std::size(expected));
    for (size_t i = 0; i < resources.size(); ++i) {
        EXPECT_EQ(resources[i].Type, expected[i].Type) << i;
        EXPECT_EQ(resources[i].Name, expected[i].Name) << i;
        EXPECT_EQ(std::string(resources[i].Data.begin(), resources[i].Data.end()), expected[i].Data) << i;
    }
}

TEST_F(ResourceFolderTest, LayoutMistakesNameTheFileAtFault)
{
    // "@" stands for the folder; a second folder "@/shared" is read first.
    struct Case {
        std::vector<TFile> Files;
        std::string Fault;
    };
    // In the duplicate cases the file read later is named at fault: "CURSOR" sorts before
    // "cursor", "01.bin" before "1.bin", and "shared" is read before "main". Names match
    // regardless of case and extension, and numeric names match by value.
    const Case cases[] = {
        {{{"main/README", "x"}}, "@/main/README: files belong in a type folder (TYPE/NAME.ext)"},
        {{{"main/FORM/deeper/TForm1.dfm", "x"}}, "@/main/FORM/deeper: only files belong in a type folder"},
        {{{"main/CURSOR/A.cur", "x"}, {"main/cursor/a.ani", "y"}},
         "@/main/cursor/a.ani: same type and name as @/main/CURSOR/A.cur"},
        {{{"main/RCDATA/1.bin", "x"}, {"main/RCDATA/01.bin", "y"}},
         "@/main/RCDATA/1.bin: same type and name as @/main/RCDATA/01.bin"},
        {{{"shared/CURSOR/HAND.cur", "x"}, {"main/CURSOR/Hand.cur", "y"}},
         "@/main/CURSOR/Hand.cur: same type and name as @/shared/CURSOR/HAND.cur"},
        {{{"main/BITMAP/LOGO.bmp", "GIF89a"}}, "@/main/BITMAP/LOGO.bmp: not a BMP file"},
        {{{"main/STRING/a.txt", "5=x\n"}, {"main/STRING/b.txt", "5=y\n"}},
         "@/main/STRING/b.txt: line 1: string 5 is defined twice"},
        {{{"main/VERSION/1.txt", "CompanyName=Q\n"}},
         "@/main/VERSION/1.txt: the version description has no FileVersion"},
        {{{"main/VERSION/1.txt", "FileVersion=1.0.0.0\n"}, {"main/VERSION/2.txt", "FileVersion=1.0.0.0\n"}},
         "@/main/VERSION: a program has one version description"},
        {{{"shared/RCDATA/X.bin", "x"}}, "@/main: no such folder"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder holding only "shared"; "main" exists only when a
        // case writes into it, which the last case relies on.
        fs::remove_all(FFolder);
        fs::create_directories(FFolder / "shared");
        Write(c.Files);
        std::string fault = c.Fault;
        // Every "@" becomes the real folder path, so the expected text matches the full paths the
        // messages carry.
        for (size_t at = fault.find('@'); at != std::string::npos; at = fault.find('@', at + 1))
            fault.replace(at, 1, FFolder.string());
        try {
            ReadResourceFolders({FFolder / "shared", FFolder / "main"});
            // Reached only when no Exception was raised.
            ADD_FAILURE() << c.Fault;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), fault);
        }
    }
}
