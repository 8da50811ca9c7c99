#include "tools/velmachine/DemoSettings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/ProfileApi.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string Setting(const char* Section, const char* Key)
{
    char Value[256] = {};
    GetPrivateProfileStringA(Section, Key, "(none)", Value, sizeof Value, "Velmorin.ini");
    return Value;
}

TEST(DemoSettings, ThePlugInsSectionIsReplacedByItsSettings)
{
    TTemporaryMachine machine;
    WritePrivateProfileStringA("CD2Wav", "Stale", "1", "Velmorin.ini");
    WritePrivateProfileStringA("Global", "Kept", "1", "Velmorin.ini");
    WritePlugInSettings("[0.50]\r\nTYPE=Wav2MP3\r\n[1.00]\r\nApp=rip.exe\r\nDir1=C:\\Rip\\\r\nRegKey1=-2147483646,"
                        "Software\\Rip,Folder\r\nTYPE=CD2Wav\r\nTrkParam=-t\r\nDestinationDir=C:\\Music\r\n",
                        "C:\\Rip\\rip.exe");
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Rip\\rip.exe");
    EXPECT_EQ(Setting("CD2Wav", "TrkParam"), "-t");
    EXPECT_EQ(Setting("CD2Wav", "DestinationDir"), "C:\\Music") << "a key with DIR after its start is a setting";
    EXPECT_EQ(Setting("CD2Wav", "Dir1"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "RegKey1"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "TYPE"), "(none)");
    EXPECT_EQ(Setting("CD2Wav", "Stale"), "(none)") << "the section is replaced";
    EXPECT_EQ(Setting("Global", "Kept"), "1");
    EXPECT_EQ(Setting("Wav2MP3", "App"), "(none)") << "the last section of the file is used";

    EXPECT_THROW(WritePlugInSettings("[1.00]\r\nApp=x\r\n", "C:\\x"), Exception);
}

TEST(DemoSettings, TheShippedPlugInsSetUpVelripAndLame)
{
    TTemporaryMachine machine;
    const std::filesystem::path ownProgram = machine.Folder() / "bin" / "velmachine";
    std::filesystem::create_directories(ownProgram.parent_path());
    std::ofstream(ownProgram.parent_path() / "velrip") << "";
    WriteDemoConversionSettings(ownProgram);
    EXPECT_NE(Setting("CD2Wav", "App").find("velrip"), std::string::npos);
    EXPECT_EQ(Setting("CD2Wav", "FileNameParam"), "-o");
    EXPECT_EQ(Setting("Wav2MP3", "App"), "Z:\\usr\\bin\\lame");
    EXPECT_EQ(Setting("Wav2MP3", "noDestFileParamNeeded"), "1");
}

} // namespace
