/*
 * Tests the mapping between Windows-style names and host paths, and the current-folder state both
 * directions share. By default every drive letter maps to the host root, host paths come back
 * under Z:, and name bytes are re-encoded in each direction. SetCurrentDir moves the process
 * working directory too, and installed mappers replace both directions of the mapping.
 */
#include "platform/rtl/HostPath.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

using HostPathTest = TempFolderTest;

// Reads the process working directory through getcwd, giving an empty string on failure, so it can
// be checked apart from GetCurrentDir.
std::string HostWorkingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST_F(HostPathTest, ThinMappingsTakeEveryDriveAsTheHostRoot)
{
    EXPECT_EQ(HostPathOf("Z:\\tmp\\a.txt"), "/tmp/a.txt");
    // The literal is split so the hex escape stops before the following "e" instead of absorbing
    // it.
    EXPECT_EQ(HostPathOf("C:\\Mus\xE9"
                         "e\\..\\x"),
              "/x");
    EXPECT_EQ(HostPathOf("c:/Mus\xE9"
                         "e/"),
              "/Mus\xC3\xA9"
              "e/");
    EXPECT_EQ(WindowsPathOf("/tmp/caf\xC3\xA9"), "Z:\\tmp\\caf\xE9");
    EXPECT_EQ(WindowsPathOf("/"), "Z:\\");
}

TEST_F(HostPathTest, RelativeNamesAreTakenFromTheCurrentFolder)
{
    ASSERT_TRUE(SetCurrentDir(Win()));
    EXPECT_EQ(GetCurrentDir(), Win());
    EXPECT_EQ(HostWorkingDirectory(), Host().string());
    EXPECT_EQ(HostPathOf("sub\\..\\file.txt"), (Host() / "file.txt").string());
    EXPECT_EQ(ExpandFileName("file.txt"), Win("file.txt"));
}

TEST_F(HostPathTest, SetCurrentDirMovesTheHostWorkingDirectoryToo)
{
    std::filesystem::create_directory(Host() / "sub");
    ASSERT_TRUE(SetCurrentDir(Win()));
    ASSERT_TRUE(SetCurrentDir("sub\\"));
    EXPECT_EQ(GetCurrentDir(), Win("sub"));
    EXPECT_EQ(HostWorkingDirectory(), (Host() / "sub").string());
    ASSERT_TRUE(SetCurrentDir(".."));
    EXPECT_EQ(GetCurrentDir(), Win());
}

TEST_F(HostPathTest, AFolderThatCannotBeEnteredChangesNothing)
{
    ASSERT_TRUE(SetCurrentDir(Win()));
    std::filesystem::create_directory(Host() / "file");
    // A missing folder, an empty name and a missing nested folder each fail and leave both the
    // reported folder and the process working directory unchanged.
    for (const std::string& dir : {std::string("missing"), std::string(), Win("missing\\deeper")}) {
        EXPECT_FALSE(SetCurrentDir(dir)) << dir;
        EXPECT_EQ(GetCurrentDir(), Win());
        EXPECT_EQ(HostWorkingDirectory(), Host().string());
    }
}

// The host mapper receives full Windows names resolved against the current folder, without a
// trailing backslash ("C:\\WINDOWS\\" arrives as "C:\\WINDOWS"). GetCurrentDir asks the Windows
// mapper again on each call, so replacing the mapper changes the reported folder immediately.
TEST_F(HostPathTest, InstalledMappersGetFullPathsAndRereadTheCurrentFolder)
{
    const std::string machine = Host().string();
    std::string seen;
    SetHostPathMapper([&](const std::string& windowsPath) {
        seen = windowsPath;
        std::string below = windowsPath.substr(2);
        std::replace(below.begin(), below.end(), '\\', '/');
        return machine + "/c" + below;
    });
    SetWindowsPathMapper([&](const std::string& hostPath) {
        // rfind at position 0 tests for a prefix; the substring skips the machine path plus "/c".
        return hostPath.rfind(machine + "/c", 0) == 0 ? "C:" + hostPath.substr(machine.size() + 2) : "Z:" + hostPath;
    });
    std::filesystem::create_directories(Host() / "c" / "WINDOWS");
    EXPECT_EQ(GetCurrentDir().substr(0, 2), "Z:");

    ASSERT_TRUE(SetCurrentDir("C:\\WINDOWS\\"));
    EXPECT_EQ(seen, "C:\\WINDOWS");
    EXPECT_EQ(HostPathOf("..\\x.ini"), machine + "/c/x.ini");
    EXPECT_EQ(seen, "C:\\x.ini");

    SetWindowsPathMapper([](const std::string&) { return std::string("C:\\ELSEWHERE"); });
    EXPECT_EQ(GetCurrentDir(), "C:\\ELSEWHERE");
}

} // namespace
