#include "InstallRig.h"

#include "installer/engine/NetFileList.h"
#include "installer/engine/SelfExtractProgram.h"
#include "platform/rtl/FileRoutines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t Int32At(const std::string& Bytes, size_t At)
{
    int32_t value = 0;
    std::memcpy(&value, Bytes.data() + At, sizeof value);
    return value;
}

class SelfExtractTest : public ::testing::Test {
protected:
    SelfExtractTest()
    {
        rig.Write("C:\\LIB\\loader.exe", "LOADER");
        rig.Write("C:\\BUILD\\setup.1", "SETUP-ARCHIVE");
        rig.Write("C:\\BUILD\\files.1", "FILES");
    }
    TInstallRig rig;
};

TEST_F(SelfExtractTest, CopiesLieWhereTheTrailerSays)
{
    const TSelfExtractTrailer trailer = AssembleSelfExtractingProgram(
        "C:\\LIB\\loader.exe", "C:\\BUILD\\setup.1", "C:\\BUILD\\files.1", "C:\\BUILD\\setup.exe");
    const std::string program = rig.Read("C:\\BUILD\\setup.exe");
    ASSERT_EQ(program.size(), 6u + 13u + 5u + 56u);
    const std::string tail = program.substr(program.size() - 56);
    EXPECT_EQ(tail.substr(0, 16), std::string("\x0eSELFEXTRACTING\0", 16));
    EXPECT_EQ(Int32At(tail, 16), 6);
    EXPECT_EQ(Int32At(tail, 20), 18);
    EXPECT_EQ(Int32At(tail, 24), 19);
    EXPECT_EQ(Int32At(tail, 28), 23);
    EXPECT_EQ(tail.substr(32), std::string(24, '\0'));
    EXPECT_EQ(program.substr(6, 13), "SETUP-ARCHIVE");
    EXPECT_EQ(program.substr(19, 5), "FILES");
    const TSelfExtractTrailer read = ReadSelfExtractTrailer("C:\\BUILD\\setup.exe");
    EXPECT_EQ(read.SetupFirst, trailer.SetupFirst);
    EXPECT_EQ(read.FilesLast, trailer.FilesLast);
}

TEST_F(SelfExtractTest, WithoutFilesTheTrailerHoldsZeros)
{
    AssembleSelfExtractingProgram("C:\\LIB\\loader.exe", "C:\\BUILD\\setup.1", "", "C:\\BUILD\\setup.exe");
    const std::string program = rig.Read("C:\\BUILD\\setup.exe");
    const std::string tail = program.substr(program.size() - 56);
    EXPECT_EQ(Int32At(tail, 24), 0);
    EXPECT_EQ(Int32At(tail, 28), 0);
    EXPECT_EQ(ReadSelfExtractTrailer("C:\\BUILD\\setup.exe").SetupLast, 18);
}

TEST_F(SelfExtractTest, AFailedBuildLeavesTheOldProgram)
{
    rig.Write("C:\\BUILD\\setup.exe", "OLD");
    try {
        AssembleSelfExtractingProgram("C:\\LIB\\loader.exe", "C:\\BUILD\\missing.1", "", "C:\\BUILD\\setup.exe");
        FAIL() << "no exception";
    } catch (const IEInstall& E) {
        EXPECT_EQ(E.Message(), "Cannot create the self-extracting exe because C:\\BUILD\\missing.1 could not be loaded "
                               "onto C:\\BUILD\\setup.exe");
    }
    EXPECT_EQ(rig.Read("C:\\BUILD\\setup.exe"), "OLD");
    EXPECT_FALSE(FileExists("C:\\BUILD\\setup.exe.tmp"));
}

TEST(NetFileList, RecordsCutTheirNamesAndVersions)
{
    const std::string longName(45, 'N');
    const std::vector<TNetFileRecord> records{{10, 45000.5, "File1", "1.0.0.0"},
                                              {99, 45001.25, longName, std::string(20, 'V')}};
    const std::string bytes = NetFileListBytes(records);
    ASSERT_EQ(bytes.size(), 4u + 2 * 72u);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(bytes.substr(4 + 72 + 12, 40), std::string(39, 'N') + '\0');
    EXPECT_EQ(bytes.substr(4 + 72 + 52, 20), std::string(20, 'V')) << "no terminator when it has 20";
    const std::vector<TNetFileRecord> read = ParseNetFileList(bytes, "filelist.lst");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, "File1");
    EXPECT_EQ(read[0].Version, "1.0.0.0");
    EXPECT_EQ(read[0].Date, 45000.5);
    EXPECT_EQ(read[1].Name, std::string(39, 'N'));
    EXPECT_EQ(read[1].Size, 99);
}

TEST(NetFileList, ShortOrHostileListsAreRefused)
{
    const std::string good = NetFileListBytes({{1, 0, "a", ""}});
    std::string hostile = good;
    hostile[3] = '\x7f';  // a count of about two thousand million
    for (const std::string& bad : {std::string("\1\0\0", 3), good.substr(0, good.size() - 1), hostile,
                                   std::string("\xff\xff\xff\xff", 4)}) {
        try {
            ParseNetFileList(bad, "http://host/filelist.lst");
            ADD_FAILURE() << "no exception for " << bad.size() << " bytes";
        } catch (const IENetFileList& E) {
            EXPECT_EQ(E.Message(), "Cannot read the remote list of files: http://host/filelist.lst");
        }
    }
    EXPECT_TRUE(ParseNetFileList(std::string(4, '\0'), "x").empty());
}

} // namespace
