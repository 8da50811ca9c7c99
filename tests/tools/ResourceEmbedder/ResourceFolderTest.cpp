#include "tools/ResourceEmbedder/ResourceFolder.h"

#include "platform/rtl/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TFile {
    std::string Path;
    std::string Content;
};

class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
    }

    void TearDown() override { fs::remove_all(FFolder); }

    void Write(const std::vector<TFile>& files)
    {
        for (const TFile& file : files) {
            fs::create_directories((FFolder / file.Path).parent_path());
            std::ofstream(FFolder / file.Path, std::ios::binary) << file.Content;
        }
    }

    fs::path FFolder;
};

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
    const TExpected expected[] = {
        {"AVI", "BROWSEAVI", "avi"},
        {RT_BITMAP, 7, "INFO"},
        {RT_STRING, 1, std::string("\0\0\0\0\0\0\5\0Three", 13) + std::string(24, '\0')},
        {RT_STRING, 3, std::string(16, '\0') + std::string("\5\0Forty", 7) + std::string(14, '\0')},
        {RT_CURSOR, "HANDPOINTER", "hand"},
    };
    const std::vector<TEmbeddedResource> resources = ReadResourceFolder(FFolder);
    ASSERT_EQ(resources.size(), std::size(expected));
    for (size_t i = 0; i < resources.size(); ++i) {
        EXPECT_EQ(resources[i].Type, expected[i].Type) << i;
        EXPECT_EQ(resources[i].Name, expected[i].Name) << i;
        EXPECT_EQ(std::string(resources[i].Data.begin(), resources[i].Data.end()), expected[i].Data) << i;
    }
}

TEST_F(ResourceFolderTest, LayoutMistakesNameTheFileAtFault)
{
    struct Case {
        std::vector<TFile> Files;
        std::string Fault;
    };
    const Case cases[] = {
        {{{"README", "x"}}, "README: files belong in a type folder (TYPE/NAME.ext)"},
        {{{"FORM/deeper/TForm1.dfm", "x"}}, "FORM/deeper: only files belong in a type folder"},
        {{{"CURSOR/A.cur", "x"}, {"cursor/a.ani", "y"}}, "cursor/a.ani: same type and name as CURSOR/A.cur"},
        {{{"RCDATA/1.bin", "x"}, {"RCDATA/01.bin", "y"}}, "RCDATA/1.bin: same type and name as RCDATA/01.bin"},
        {{{"BITMAP/LOGO.bmp", "GIF89a"}}, "BITMAP/LOGO.bmp: not a BMP file"},
        {{{"STRING/a.txt", "5=x\n"}, {"STRING/b.txt", "5=y\n"}}, "STRING/b.txt: line 1: string 5 is defined twice"},
        {{{"VERSION/1.txt", "CompanyName=Q\n"}}, "VERSION/1.txt: the version description has no FileVersion"},
        {{{"VERSION/1.txt", "FileVersion=1.0.0.0\n"}, {"VERSION/2.txt", "FileVersion=1.0.0.0\n"}},
         "VERSION: a program has one version description"},
    };
    for (const Case& c : cases) {
        fs::remove_all(FFolder);
        fs::create_directory(FFolder);
        Write(c.Files);
        try {
            ReadResourceFolder(FFolder);
            ADD_FAILURE() << c.Fault;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), (FFolder / c.Fault).string());
        }
    }
    EXPECT_THROW(ReadResourceFolder(FFolder / "missing"), Exception);
}
