#include "cdcommon/TemporaryFiles.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TemporaryFiles : public ::testing::Test {
protected:
    static std::string TemporaryFolder()
    {
        char Folder[MAX_PATH] = {};
        GetTempPathA(sizeof(Folder), Folder);
        return Folder;
    }

    // The number the next plain temporary name of this process will carry:
    // numbers go up by one from call to call.
    static UINT NextNumber()
    {
        char Name[MAX_PATH] = {};
        const UINT Number = GetTempFileNameA(TemporaryFolder().c_str(), "VLN", 0, Name);
        DeleteFileA(Name);
        return Number % 0xFFFF + 1;
    }

    static std::string NameWithNumber(UINT Number, const std::string& Extension)
    {
        char Hex[8];
        std::snprintf(Hex, sizeof Hex, "%X", Number);
        return TemporaryFolder() + "VLN" + Hex + Extension;
    }

    static bool Exists(const std::string& FileName) { return std::filesystem::exists(HostPathOf(FileName)); }

    TTemporaryMachine machine_;
};

// Another instance's file already has the name the next number would give:
// the new name passes it by and is taken at once, so that no later instance
// can be given it while this one has not written it yet.
TEST_F(TemporaryFiles, ANewNameIsTakenAtOnceAndPassesByAnotherInstancesFile)
{
    const std::string Taken = NameWithNumber(NextNumber(), ".AVI");
    std::ofstream(HostPathOf(Taken)) << "another instance's animation";

    const std::string Name = NewTemporaryFileName(".AVI");
    ASSERT_FALSE(Name.empty());
    EXPECT_NE(Name, Taken);
    EXPECT_TRUE(IsTemporaryFile(Name, ".AVI")) << Name;
    EXPECT_TRUE(Exists(Name)) << "the name is held by its file";
    EXPECT_NE(NewTemporaryFileName(".AVI"), Name);

    std::ifstream Other(HostPathOf(Taken));
    std::string Content;
    std::getline(Other, Content);
    EXPECT_EQ(Content, "another instance's animation");
}

} // namespace
