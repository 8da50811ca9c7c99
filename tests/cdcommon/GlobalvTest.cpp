/*
 * Tests the global helpers on a temporary machine whose drives D and E are CD-ROMs and C and Z are
 * fixed disks. It covers when a stored window handle marks a drive as in use and whether a handle
 * is alive. It also covers the cached temporary path and the one-time setup of the version and
 * hand cursor.
 */
#include "cdcommon/Globalv.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/win/user/Cursors.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class GlobalvTest : public ::testing::Test {
protected:
    TTemporaryMachine machine{"[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nE=cdrom\r\nZ=fixed,/\r\n"};
    TApplicationScope scope;
};

TEST_F(GlobalvTest, DriveInUseOnlyForACdDriveHeldByALiveWindow)
{
    TForm Live(nullptr);
    const HWND LiveHandle = Live.Handle();
    HWND Stale = 0;
    {
        TForm Gone(nullptr);
        Stale = Gone.Handle();
    }
    struct Case {
        const char* What;
        char Drive;
        const char* Stored; // nullptr: no key
        bool Expected;
    };
    // Handles are stored as decimal text, and hexadecimal text also counts. A destroyed form's
    // handle, zero, minus one, a fixed disk and a drive the machine lacks all read as free.
    const std::string LiveText = std::to_string(static_cast<int32_t>(LiveHandle));
    const std::string StaleText = std::to_string(static_cast<int32_t>(Stale));
    char HexText[16];
    std::snprintf(HexText, sizeof HexText, "0x%X", LiveHandle);
    const Case Cases[] = {
        {"a live window", 'E', LiveText.c_str(), true},
        {"a live window, hexadecimal", 'E', HexText, true},
        {"a window that is gone", 'E', StaleText.c_str(), false},
        {"zero", 'E', "0", false},
        {"minus one", 'E', "-1", false},
        {"no key", 'E', nullptr, false},
        {"a hard disk", 'C', LiveText.c_str(), false},
        {"no such drive", 'Q', LiveText.c_str(), false},
    };
    for (const Case& C : Cases) {
        TIniFile Ini(kVelmorinIni);
        // Each case starts from an empty instance section, so no key carries over from the case
        // before.
        Ini.EraseSection(kInstanceSection);
        if (C.Stored)
            Ini.WriteString(kInstanceSection, InstanceKeyOf(C.Drive), C.Stored);
        EXPECT_EQ(DriveInUse(C.Drive), C.Expected) << C.What;
    }
}

TEST_F(GlobalvTest, NoSettingsFileMeansEveryDriveIsFree)
{
    EXPECT_FALSE(DriveInUse('D'));
    EXPECT_FALSE(DriveInUse('E'));
    // Asking about drives never creates the settings file.
    EXPECT_FALSE(std::filesystem::exists(machine.DriveC() / "WINDOWS" / "Velmorin.ini"));
}

TEST_F(GlobalvTest, IsWindowAliveFollowsTheWindow)
{
    HWND Handle = 0;
    {
        TForm Form(nullptr);
        Handle = Form.Handle();
        EXPECT_TRUE(IsWindowAlive(Handle));
    }
    EXPECT_FALSE(IsWindowAlive(Handle));
    EXPECT_FALSE(IsWindowAlive(0));
}

TEST_F(GlobalvTest, TempPathIsFilledOnceAndThenKept)
{
    TempPath.clear();
    // An empty cache is filled with the machine's temporary folder; once set, the stored value is
    // returned as is, even one naming another drive.
    EXPECT_EQ(TempFolderPath(), "C:\\WINDOWS\\TEMP\\");
    EXPECT_EQ(TempPath, "C:\\WINDOWS\\TEMP\\");
    TempPath = "D:\\ELSEWHERE\\";
    EXPECT_EQ(TempFolderPath(), "D:\\ELSEWHERE\\");
    // Emptied again so the cache doesn't carry over beyond this test.
    TempPath.clear();
}

TEST_F(GlobalvTest, InitializationSetsTheHandCursorAndTheVersionOnce)
{
    InitializeGlobalv();
    EXPECT_EQ(ProgramVersion, "1.0.0.0");
    // The program's own cursor, no standard one.
    const HCURSOR Hand = Screen->Cursors(crHandPointer);
    ASSERT_NE(Hand, Screen->Cursors(crArrow));
    ASSERT_TRUE(detail::CursorImage(Hand));
    EXPECT_EQ(detail::CursorImage(Hand)->standard, 0);
    ProgramVersion = "changed";
    // InitializeGlobalv does nothing on a second call, and FinalizeGlobalv then empties the
    // version.
    InitializeGlobalv(); // a second run changes nothing
    EXPECT_EQ(ProgramVersion, "changed");
    FinalizeGlobalv();
    EXPECT_EQ(ProgramVersion, "");
}

} // namespace
