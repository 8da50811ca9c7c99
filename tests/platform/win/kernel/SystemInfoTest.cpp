/*
 * Tests the system-information calls against machines described in INI text and set up by
 * TTemporaryMachine. The calls covered are directories, drive strings and types, volume data, disk
 * space, version and language, and the module file name. Each test builds its own machine, so the
 * drive letters and platform it sees come only from the text it passes in or from the default.
 * Text calls are checked for the Win32 buffer convention, and failures are checked through
 * GetLastError.
 */
#include "platform/win/kernel/SystemInfo.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Resources.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The machine is NT with language 0407. C is fixed at drives/c. D is a cdrom with nothing after
// its type and reports not ready. E is a cdrom with a second field and can be read. Z is fixed at
// the host root.
constexpr const char* kTwoCdMachine = "[Machine]\nPlatform=Windows NT\nLanguage=0407\n"
                                      "[Drives]\nC=fixed,drives/c\nD=cdrom\nE=cdrom,disc\nZ=fixed,/\n";

} // namespace

TEST(SystemInfo, TextsFollowTheBufferConvention)
{
    TTemporaryMachine machine;
    // The convention is as follows. A buffer too small, or null with size 0, returns the needed
    // size including the NUL and is left untouched. A large enough buffer returns the length
    // without the NUL. For example, "C:\\WINDOWS" has 10 characters, so a size of 10 returns 11
    // and a size of 11 returns 10.
    const struct {
        const char* name;
        std::function<DWORD(char*, DWORD)> call;
        std::string text;
    } cases[] = {
        {"windows", [](char* b, DWORD n) { return GetWindowsDirectoryA(b, n); }, "C:\\WINDOWS"},
        {"system", [](char* b, DWORD n) { return GetSystemDirectoryA(b, n); }, "C:\\WINDOWS\\SYSTEM"},
        {"temp", [](char* b, DWORD n) { return GetTempPathA(n, b); }, "C:\\WINDOWS\\TEMP\\"},
        {"drives", [](char* b, DWORD n) { return GetLogicalDriveStringsA(n, b); },
         std::string("C:\\\0D:\\\0Z:\\\0", 12)},
    };
    for (const auto& c : cases) {
        char buffer[64];
        // Filling the buffer with 'x' lets the next check see whether a short call wrote anything.
        std::memset(buffer, 'x', sizeof buffer);
        const auto length = static_cast<DWORD>(c.text.size());
        EXPECT_EQ(c.call(buffer, length), length + 1) << c.name << ": too small by one";
        EXPECT_EQ(buffer[0], 'x') << c.name << ": a short buffer stays untouched";
        EXPECT_EQ(c.call(nullptr, 0), length + 1) << c.name;
        EXPECT_EQ(c.call(buffer, length + 1), length) << c.name;
        EXPECT_EQ(std::string(buffer, length), c.text) << c.name;
        EXPECT_EQ(buffer[length], '\0') << c.name;
    }
}

TEST(SystemInfo, DriveTypesAndVolumes)
{
    TTemporaryMachine machine(kTwoCdMachine);
    const struct {
        const char* root;
        UINT type;
    } types[] = {
        {"C:\\", DRIVE_FIXED},   {"c:", DRIVE_FIXED},         {"D:\\", DRIVE_CDROM},
        {"e:/", DRIVE_CDROM},    {"F:\\", DRIVE_NO_ROOT_DIR}, {"C:\\WINDOWS\\", DRIVE_NO_ROOT_DIR},
        {"", DRIVE_NO_ROOT_DIR}, {nullptr, DRIVE_FIXED},
    };
    for (const auto& t : types)
        EXPECT_EQ(GetDriveTypeA(t.root), t.type) << (t.root ? t.root : "(null)");
    // Bit n stands for drive letter 'A' + n, so bits 2, 3, 4 and 25 are C, D, E and Z.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 4) | (1u << 25));

    // The label starts as "old" so the check can see it overwritten with an empty label.
    char label[64] = "old";
    char fileSystem[16];
    DWORD serial = 0;
    ASSERT_TRUE(
        GetVolumeInformationA("C:\\", label, sizeof label, &serial, nullptr, nullptr, fileSystem, sizeof fileSystem));
    EXPECT_STREQ(label, "");
    EXPECT_STREQ(fileSystem, "NTFS");
    // The serial must not depend on the case of the root.
    DWORD again = 0;
    GetVolumeInformationA("c:\\", nullptr, 0, &again, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(again, serial);

    const struct {
        const char* root;
        DWORD error;
    } failures[] = {{"D:\\", ERROR_NOT_READY}, {"Q:\\", ERROR_INVALID_DRIVE}, {"C:\\WINDOWS", ERROR_INVALID_NAME}};
    for (const auto& f : failures) {
        SetLastError(0);
        EXPECT_FALSE(GetVolumeInformationA(f.root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
            << f.root;
        EXPECT_EQ(GetLastError(), f.error) << f.root;
    }
    // A file-system buffer of 4 bytes is too short for E's file-system name and fails with
    // ERROR_BAD_LENGTH.
    EXPECT_FALSE(GetVolumeInformationA("E:\\", label, sizeof label, nullptr, nullptr, nullptr, fileSystem, 4));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
}

TEST(SystemInfo, DiskSizesStayBelowTwoGigabytesInTheOldCall)
{
    TTemporaryMachine machine;
    DWORD sectors = 0, bytes = 0, freeClusters = 0, totalClusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &totalClusters));
    // The old call's clusters times sectors times bytes stays within 0x7FFFFFFF. The Ex call
    // accepts a folder below the root.
    EXPECT_LE(uint64_t(sectors) * bytes * totalClusters, 0x7FFFFFFFu);
    EXPECT_LE(freeClusters, totalClusters);
    uint64_t available = 0, total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\WINDOWS", &available, &total, &totalFree));
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, totalFree);
    EXPECT_FALSE(GetDiskFreeSpaceA("D:\\", &sectors, &bytes, &freeClusters, &totalClusters));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

// Without a Language line the language is 0x0409. The build number differs by platform.
TEST(SystemInfo, VersionAndLanguageFollowTheMachine)
{
    const struct {
        const char* ini;
        DWORD platform;
        DWORD build;
        LANGID language;
    } cases[] = {
        {"[Machine]\nPlatform=Windows 95\n", VER_PLATFORM_WIN32_WINDOWS, 0x040003B6, 0x0409},
        {kTwoCdMachine, VER_PLATFORM_WIN32_NT, 1381, 0x0407},
    };
    for (const auto& c : cases) {
        TTemporaryMachine machine(std::string(c.ini) + "[Drives]\nC=fixed,drives/c\n");
        OSVERSIONINFOA info;
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwMajorVersion, 4u);
        EXPECT_EQ(info.dwMinorVersion, 0u);
        EXPECT_EQ(info.dwPlatformId, c.platform);
        EXPECT_EQ(info.dwBuildNumber, c.build);
        EXPECT_EQ(GetUserDefaultLangID(), c.language);
        // An unknown structure size is refused before anything is filled in.
        info.dwOSVersionInfoSize = 100;
        EXPECT_FALSE(GetVersionExA(&info));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }
}

// The running program is given a Windows path on Z:, the fixed drive at the host root, and
// HostPathOf maps that path back to the host executable. HInstance gives the same name as module
// 0.
TEST(SystemInfo, TheProgramHasAWindowsName)
{
    TTemporaryMachine machine;
    char name[MAX_PATH];
    const DWORD length = GetModuleFileNameA(0, name, sizeof name);
    ASSERT_GT(length, 3u);
    EXPECT_EQ(std::string(name, 3), "Z:\\");
    EXPECT_EQ(HostPathOf(name), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(GetModuleFileNameA(HInstance, name, sizeof name), length);

    char small[5];
    // A 5-byte buffer is filled with 4 characters and a NUL. The call returns the buffer size, 5,
    // and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameA(0, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(name, 4));
    EXPECT_EQ(GetModuleFileNameA(0x1234, name, sizeof name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}
