/*
 * Checks how the special-folder getters choose a path. Each one uses the shell-folder or
 * current-version registry value with its trailing backslash removed, or a default when that value
 * is missing or empty. Each test runs on a TTemporaryMachine and sets only the registry values and
 * current directory it needs.
 */
#include "installer/engine/routines_ExpandPaths.h"

#include "installer/engine/routines_Registry.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/ShellFolderDefaults.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One getter together with the registry root, key and value it reads, and the path it must return
// when that value is absent.
struct FolderCase {
    const char* name;
    std::function<std::string()> folder;
    int32_t root;
    const char* key;
    const char* value;
    const char* byDefault;
};

const std::vector<FolderCase>& FolderCases()
{
    static const std::vector<FolderCase> cases{
        {"Start menu", GetStartMenuFolder, 2, kShellFolders, "Start Menu", "C:\\WINDOWS\\Startmen"},
        {"Programs", GetProgramsFolder, 2, kShellFolders, "Programs", "C:\\WINDOWS\\Startmen\\Programs"},
        {"Desktop", GetDesktopFolder, 2, kShellFolders, "Desktop", "C:\\WINDOWS\\Desktop"},
        {"Startup", GetStartupFolder, 2, kShellFolders, "Startup", "C:\\WINDOWS\\Startup"},
        {"Program Files", GetProgramFilesDir, 4, kCurrentVersion, "ProgramFilesDir", "C:\\Program Files"},
        {"Common Files", GetCommonFilesDir, 4, kCurrentVersion, "CommonFilesDir", "C:\\Program Files\\Common Files"},
    };
    return cases;
}

TEST(SpecialFolders, DefaultsWithoutRegistryValues)
{
    TTemporaryMachine machine;
    // Only the shell-folder key is deleted; the expected defaults assume that C:\WINDOWS is the
    // current directory.
    RegDeleteKeyTree(2, kShellFolders);
    SetCurrentDir("C:\\WINDOWS");
    for (const FolderCase& c : FolderCases())
        EXPECT_EQ(c.folder(), c.byDefault) << c.name;
}

TEST(SpecialFolders, RegistryValuesWithoutTrailingBackslash)
{
    TTemporaryMachine machine;
    for (const FolderCase& c : FolderCases())
        RegWriteString(c.root, c.key, c.value, std::string("D:\\") + c.value + "\\");
    for (const FolderCase& c : FolderCases())
        EXPECT_EQ(c.folder(), std::string("D:\\") + c.value) << c.name;
}

TEST(SpecialFolders, ANewMachineGivesTheShellsFolders)
{
    TTemporaryMachine machine;
    EXPECT_EQ(GetStartMenuFolder(), "C:\\WINDOWS\\Start Menu");
    EXPECT_EQ(GetProgramsFolder(), "C:\\WINDOWS\\Start Menu\\Programs");
    EXPECT_EQ(GetStartupFolder(), "C:\\WINDOWS\\Start Menu\\Programs\\StartUp");
    // A new machine already holds the shell's folder values, and each registry value matches
    // ShellFolder for the same name.
    for (const char* value : {"Start Menu", "Programs", "Desktop", "Startup"})
        EXPECT_EQ(RegReadString(2, kShellFolders, value, ""), ShellFolder(value)) << value;
}

TEST(SpecialFolders, ProgramsFollowsTheStartMenuAndFilesTheCurrentDrive)
{
    TTemporaryMachine machine;
    RegDeleteKeyTree(2, kShellFolders);
    RegWriteString(2, kShellFolders, "Start Menu", "C:\\Menu\\");
    // With no Programs value, the Programs folder is the Start Menu value without its backslash,
    // plus \Programs.
    EXPECT_EQ(GetProgramsFolder(), "C:\\Menu\\Programs");
    RegWriteString(2, kShellFolders, "Programs", "");
    EXPECT_EQ(GetProgramsFolder(), "C:\\Menu\\Programs") << "an empty value counts as missing";
    SetCurrentDir("Z:\\");
    // Program Files takes its drive from the current directory, here Z:.
    EXPECT_EQ(GetProgramFilesDir(), "Z:\\Program Files");
}

} // namespace
