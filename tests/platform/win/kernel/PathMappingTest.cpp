/*
 * Tests mapping between Windows paths and host paths on a temporary machine. HostPathOf must
 * resolve drive letters, the current folder, case-insensitive names, short names, dot segments and
 * single-byte Windows characters to the host files, which are stored under UTF-8 names.
 * Machine()->WindowsPath must map host paths back. Other tests check that Machine() rereads
 * machine.ini when it is changed or its folder is replaced, that drives may point at any host
 * folder, and that a nested TTemporaryMachine leaves the outer one in place when it goes.
 */
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/Machine.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class PathMapping : public ::testing::Test {
protected:
    // The files give the lookups real names to match. The current folder C:\WINDOWS is what
    // relative paths, "C:velmorin.ini" and a bare "C:" resolve against.
    void SetUp() override
    {
        for (const char* file : {"WINDOWS/Velmorin.ini", "Program Files/Velmorin/Velmorin32.exe",
                                 "Program Files/Velmorin/Velmorin Help.hlp", "L\xc3\xa4nge.txt"}) {
            fs::create_directories((machine.DriveC() / file).parent_path());
            std::ofstream(machine.DriveC() / file) << "x";
        }
        ASSERT_TRUE(SetCurrentDir("C:\\WINDOWS"));
    }

    std::string C(const std::string& below) const
    {
        // Canonical, so the expected strings match the resolved host paths even when the temporary
        // folder is reached through a link. An empty argument gives the drive root itself.
        const fs::path drive = fs::weakly_canonical(machine.DriveC());
        return below.empty() ? drive.string() : (drive / below).string();
    }

    TTemporaryMachine machine;
};

} // namespace

TEST_F(PathMapping, WindowsPathsFindTheHostFiles)
{
    // ".." above the root stays at the root, and trailing dots and blanks are dropped. PROGRA~1
    // finds "Program Files", and VELMOR~1.EXE and VELMOR~1.HLP both end in ~1 because their
    // extensions differ. A missing tail such as "New Folder\Café.txt" keeps its spelling,
    // converted to UTF-8, while the existing "Windows" takes the host's case "WINDOWS". Z is the
    // host root. The empty string is expected for the default CD drive, which has no target, for
    // the absent Q drive, for a UNC path and for an empty path.
    const struct {
        const char* windows;
        std::string host;
    } cases[] = {
        {"C:\\WINDOWS\\Velmorin.ini", C("WINDOWS/Velmorin.ini")},
        {"c:/windows/VELMORIN.INI", C("WINDOWS/Velmorin.ini")},
        {"C:\\\\WINDOWS//.\\Velmorin.ini", C("WINDOWS/Velmorin.ini")},
        {"C:\\WINDOWS\\..\\..\\..\\WINDOWS\\Velmorin.ini", C("WINDOWS/Velmorin.ini")},
        {"C:\\WINDOWS.\\Velmorin.ini . ", C("WINDOWS/Velmorin.ini")},
        {"velmorin.ini", C("WINDOWS/Velmorin.ini")},
        {"C:velmorin.ini", C("WINDOWS/Velmorin.ini")},
        {"..\\PROGRAM FILES", C("Program Files")},
        {"\\Program Files\\velmorin\\", C("Program Files/Velmorin")},
        {"C:\\PROGRA~1\\VELMORIN\\VELMOR~1.EXE", C("Program Files/Velmorin/Velmorin32.exe")},
        {"C:\\PROGRA~1\\VELMORIN\\VELMOR~1.HLP", C("Program Files/Velmorin/Velmorin Help.hlp")},
        {"C:\\l\xe4nge.txt", C("L\xc3\xa4nge.txt")},
        {"C:\\L\xc4NGE.TXT", C("L\xc3\xa4nge.txt")},
        {"C:\\Windows\\New Folder\\Caf\xe9.txt", C("WINDOWS/New Folder/Caf\xc3\xa9.txt")},
        {"C:\\", C("")},
        {"C:", C("WINDOWS")},
        {"Z:\\usr\\bin", "/usr/bin"},
        {"z:\\", "/"},
        {"D:\\TRACK01.CDA", ""},
        {"Q:\\anything", ""},
        {"\\\\server\\share\\file", ""},
        {"", ""},
    };
    // An empty result means the Windows path has no host file.
    for (const auto& c : cases)
        EXPECT_EQ(HostPathOf(c.windows), c.host) << c.windows;
}

TEST_F(PathMapping, HostPathsGetWindowsNames)
{
    const struct {
        std::string host;
        const char* windows;
    } cases[] = {
        {C("WINDOWS/Velmorin.ini"), "C:\\WINDOWS\\Velmorin.ini"},
        {C(""), "C:\\"},
        {C("L\xc3\xa4nge.txt"), "C:\\L\xe4nge.txt"},
        {C("Program Files/Velmorin/../Velmorin/Velmorin32.exe"), "C:\\Program Files\\Velmorin\\Velmorin32.exe"},
        {"Velmorin.ini", "C:\\WINDOWS\\Velmorin.ini"},
        {"/usr/bin/env", "Z:\\usr\\bin\\env"},
        {"/", "Z:\\"},
    };
    // Fetched once and reused for every case.
    const auto machineNow = Machine();
    for (const auto& c : cases) {
        // A relative host path like "Velmorin.ini" resolves against the current folder set in
        // SetUp. Host paths outside drive C fall under Z:, and ".." segments are resolved before
        // naming.
        const auto windows = machineNow->WindowsPath(c.host);
        ASSERT_TRUE(windows) << c.host;
        EXPECT_EQ(windows->Text(), c.windows) << c.host;
    }
    // Mapping paths must not move the current folder.
    EXPECT_EQ(GetCurrentDir(), "C:\\WINDOWS");
}

TEST_F(PathMapping, AHostPathThroughALinkLandsOnTheDrive)
{
    const fs::path link = machine.Folder() / "link-to-windows";
    // The link lies outside drive C's folder; WindowsPath must follow it and give a C: name rather
    // than a Z: one.
    fs::create_directory_symlink(machine.DriveC() / "WINDOWS", link);
    const auto windows = Machine()->WindowsPath((link / "Velmorin.ini").string());
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->Text(), "C:\\WINDOWS\\Velmorin.ini");
}

TEST(Machine, ANewFolderGetsItsDefaults)
{
    TTemporaryMachine machine;
    EXPECT_TRUE(fs::is_regular_file(machine.Folder() / "machine.ini"));
    for (const char* folder : {"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/TEMP", "Program Files"})
        EXPECT_TRUE(fs::is_directory(machine.DriveC() / folder)) << folder;
    EXPECT_EQ(Machine()->Folder(), machine.Folder());
}

// The machine is kept between calls and read again after any change to
// machine.ini, made by this process or another, in place or by replacing it.
TEST(Machine, AChangedMachineIniIsReadAgain)
{
    TTemporaryMachine machine;
    const fs::path ini = machine.Folder() / "machine.ini";
    // Replaces from with to in machine.ini, either in place or by writing next.ini and renaming it
    // over the file, then returns the platform Machine() now reports. Each call's from must be the
    // previous call's to, since std::string::replace throws on a text that was not found.
    const auto platformAfter = [&](const std::string& from, const std::string& to, bool replace) {
        std::ifstream in(ini, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find(from), from.size(), to);
        const fs::path target = replace ? machine.Folder() / "next.ini" : ini;
        std::ofstream(target, std::ios::binary) << text;
        if (replace)
            fs::rename(target, ini);
        return Machine()->Settings().kind;
    };
    ASSERT_EQ(Machine()->Settings().kind, TMachineKind::Windows95);
    EXPECT_EQ(platformAfter("Platform=Windows 95", "Platform=Windows NT", false), TMachineKind::WindowsNT);
    EXPECT_EQ(platformAfter("Platform=Windows NT", "Platform=Windows 95", true), TMachineKind::Windows95);
    // The child's change must be seen by this process at the next line.
    RunInChildProcesses(1, [&](int) {
        return platformAfter("Platform=Windows 95", "Platform=Windows NT", true) == TMachineKind::WindowsNT;
    });
    EXPECT_EQ(Machine()->Settings().kind, TMachineKind::WindowsNT) << "changed by another process";
}

// A machine folder replaced under its path (moved away itself, or with its
// parent) is followed: the new folder's machine.ini is read, and so are its
// later changes.
TEST(Machine, AMachineFolderReplacedUnderItsPathIsFollowed)
{
    TTemporaryMachine temporary;
    std::ifstream in(temporary.Folder() / "machine.ini", std::ios::binary);
    const std::string windows95((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string windowsNT = windows95;
    // 10 is the length of "Windows 95", so only the platform value changes.
    windowsNT.replace(windowsNT.find("Windows 95"), 10, "Windows NT");
    const fs::path parent = temporary.Folder() / "parent";
    const fs::path folder = parent / "machine";
    const auto writeIni = [&](const std::string& text) {
        std::ofstream(folder / "machine.ini", std::ios::binary) << text;
    };
    int round = 0;
    const auto replace = [&](const fs::path& moved) {
        // round numbers the folders moved away, so the second move does not land on the first.
        fs::rename(moved, temporary.Folder() / ("away" + std::to_string(++round)));
        fs::create_directories(folder);
        writeIni(windowsNT);
    };
    fs::create_directories(folder);
    writeIni(windows95);
    setenv("VELMORIN_MACHINE", folder.c_str(), 1);
    ASSERT_EQ(Machine()->Settings().kind, TMachineKind::Windows95);
    // First the machine folder itself is moved away, then its parent. Each time a new folder with
    // a Windows NT ini takes the old path. A later rewrite of that ini must also be seen, so the
    // machine follows the path and not the old folder.
    for (const fs::path& moved : {folder, parent}) {
        replace(moved);
        EXPECT_EQ(Machine()->Settings().kind, TMachineKind::WindowsNT) << moved;
        writeIni(windows95);
        EXPECT_EQ(Machine()->Settings().kind, TMachineKind::Windows95) << moved << ", changed after";
    }
}

TEST(Machine, DrivesMayPointAnywhere)
{
    // A relative target ("disk") lies in the machine folder and gets the default folders. Since Z
    // is not listed, Z:\etc maps to nothing.
    TTemporaryMachine machine("[Drives]\nC=fixed,disk\nE=removable,/tmp\n");
    EXPECT_TRUE(fs::is_directory(machine.Folder() / "disk/WINDOWS/TEMP"));
    EXPECT_EQ(HostPathOf("e:\\"), fs::weakly_canonical("/tmp").string());
    EXPECT_EQ(HostPathOf("Z:\\etc"), "");
}

TEST(Machine, AMachineMadeAndDroppedInsideAnotherLeavesTheOuterOneInPlace)
{
    const TTemporaryMachine outer;
    // Both names are taken before the inner machine exists. files.1 need not exist for its path to
    // map.
    const std::string outerFile = HostPathOf("C:\\SETUP\\files.1");
    const std::string outerName = WindowsPathOf(outer.DriveC() / "SETUP");
    {
        const TTemporaryMachine inner;
        EXPECT_NE(HostPathOf("C:\\SETUP\\files.1"), outerFile);
    }
    // Dropping the inner machine must restore the variable that chooses the machine, as well as
    // the mappings.
    EXPECT_EQ(std::getenv("VELMORIN_MACHINE"), outer.Folder().string());
    EXPECT_EQ(HostPathOf("C:\\SETUP\\files.1"), outerFile);
    EXPECT_EQ(WindowsPathOf(outer.DriveC() / "SETUP"), outerName);
    EXPECT_EQ(outerName, "C:\\SETUP");
}
