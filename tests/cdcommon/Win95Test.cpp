/*
 * IsWin95 is true on the default temporary machine and false on one set to Windows NT; DriveTypeOf
 * gives the type named in a letter's [Drives] entry, in either case.
 */
#include "cdcommon/Win95.h"

#include "platform/win/kernel/MachineSettings.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

const char kNtMachine[] = "[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\nE=cdrom\r\n";

TEST(IsWin95, FollowsTheMachinesPlatform)
{
    {
        TTemporaryMachine machine;
        EXPECT_TRUE(IsWin95());
    }
    TTemporaryMachine machine(kNtMachine);
    EXPECT_FALSE(IsWin95());
}

TEST(DriveTypeOf, GivesTheTypeOfTheDrivesRoot)
{
    TTemporaryMachine machine(kNtMachine);
    EXPECT_EQ(DriveTypeOf('C'), DRIVE_FIXED);
    EXPECT_EQ(DriveTypeOf('E'), DRIVE_CDROM);
    EXPECT_EQ(DriveTypeOf('e'), DRIVE_CDROM);
    // D has no [Drives] entry, so it reports no root directory.
    EXPECT_EQ(DriveTypeOf('D'), DRIVE_NO_ROOT_DIR);
}

} // namespace
