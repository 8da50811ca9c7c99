/*
 * Tests for velmachine's reports and for its reboot, which carries out the work queued for the
 * next start. PrepareRestart queues delayed moves with MoveFileExA, WININIT.INI renames, RunOnce
 * commands and a restart request. RebootMachine or the reboot command then does that work, and
 * ExpectRestarted checks the result. Reports are written to streams and compared as text.
 */
#include "tests/support/Velmachine.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/Reboot.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/velmachine/MachineReboot.h"
#include "tools/velmachine/MachineReport.h"
#include "tools/velmachine/StartupWork.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

class Velmachine : public ::testing::Test {
protected:
    void Write(const std::string& below, const std::string& text) const
    {
        // Binary mode, so CRLF line ends in WININIT.INI stay as written.
        std::ofstream(machine.DriveC() / below, std::ios::binary) << text;
    }
    std::string Read(const std::string& below) const
    {
        std::ifstream in(machine.DriveC() / below);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& below) const { return fs::exists(machine.DriveC() / below); }

    // The stored size counts the terminating NUL, as REG_SZ data includes it. An ASSERT here
    // returns from this helper only.
    static void SetRunOnce(HKEY root, const char* name, const std::string& command)
    {
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyExA(root, kRunOnceKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                 static_cast<DWORD>(command.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Pending work of every kind: a delayed replacement and deletion, WININIT.INI
    // renames (by short names, and a deletion), and RunOnce commands.
    void PrepareRestart()
    {
        Write("WINDOWS/SYSTEM/new.dll", "new");
        Write("WINDOWS/SYSTEM/old.dll", "old");
        Write("WINDOWS/TEMP/gone.tmp", "");
        Write("Program Files/Long Program Name.exe", "long");
        Write("Program Files/app.2", "app 2");
        Write("WINDOWS/TEMP/setup.tmp", "");
        // Each line is target=source: NUL as the target deletes the source, and short names stand
        // for long ones, LONGPR~1.EXE for "Long Program Name.exe".
        Write("WINDOWS/WININIT.INI",
              "[Rename]\r\n"
              "NUL=C:\\WINDOWS\\TEMP\\setup.tmp\r\n"
              "C:\\PROGRA~1\\LONGPR~1.EXE=C:\\PROGRA~1\\APP.2\r\n");
        // Appends its first argument as a line to the file named by its second, so ran.txt records
        // which RunOnce commands ran and in what order.
        Write("WINDOWS/marker", "#!/bin/sh\necho \"$1\" >> \"$2\"\n");
        fs::permissions(machine.DriveC() / "WINDOWS/marker", fs::perms::owner_all);
        ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\SYSTEM\\new.dll", "C:\\WINDOWS\\SYSTEM\\old.dll",
                                MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
        ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\TEMP\\gone.tmp", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
        SetRunOnce(HKEY_LOCAL_MACHINE, "HarvicorUnfinished", "marker machine C:\\WINDOWS\\TEMP\\ran.txt");
        SetRunOnce(HKEY_CURRENT_USER, "Second", "marker user C:\\WINDOWS\\TEMP\\ran.txt");
        // Here ExitWindowsEx leaves a restart request that PendingWork reports and the reboot
        // clears.
        ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    }

    void ExpectRestarted() const
    {
        EXPECT_EQ(Read("WINDOWS/SYSTEM/old.dll"), "new");
        EXPECT_FALSE(Exists("WINDOWS/SYSTEM/new.dll"));
        EXPECT_FALSE(Exists("WINDOWS/TEMP/gone.tmp"));
        EXPECT_FALSE(Exists("WINDOWS/TEMP/setup.tmp"));
        // APP.2 was moved onto the long-named file through its short name.
        EXPECT_EQ(Read("Program Files/Long Program Name.exe"), "app 2");
        EXPECT_FALSE(Exists("Program Files/app.2"));
        // WININIT.INI is kept as WININIT.BAK once done.
        EXPECT_FALSE(Exists("WINDOWS/WININIT.INI"));
        EXPECT_TRUE(Exists("WINDOWS/WININIT.BAK"));
        EXPECT_EQ(Read("WINDOWS/TEMP/ran.txt"), "machine\nuser\n") << "local machine first, each once";
        EXPECT_TRUE(RunOnceCommands().empty());
        EXPECT_FALSE(PendingWork().restartRequested);
    }

    TTemporaryMachine machine;
};

} // namespace

TEST_F(Velmachine, ShowsTheDrives)
{
    std::ostringstream out;
    ReportDrives(out);
    const std::string text = out.str();
    // weakly_canonical because the report shows the resolved host path of drive C.
    EXPECT_NE(text.find("  C:  fixed     " + fs::weakly_canonical(machine.DriveC()).string() + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  D:  cdrom     (no disc)\n"), std::string::npos) << text;
    // Z: maps to the host's root folder.
    EXPECT_NE(text.find("  Z:  fixed     /\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Platform Windows 95, screen 800x600 at 96 pixels per inch, language 0409"), std::string::npos);
}

TEST_F(Velmachine, ShowsThePendingWorkAndRebootDoesIt)
{
    PrepareRestart();
    std::ostringstream pending;
    ReportPendingWork(pending);
    // Delayed moves come in the order they were queued, then WININIT.INI lines in file order with
    // the source before the target, then RunOnce of HKEY_LOCAL_MACHINE before HKEY_CURRENT_USER.
    EXPECT_EQ(pending.str(),
              "At the next start:\n"
              "  replace  C:\\WINDOWS\\SYSTEM\\new.dll -> C:\\WINDOWS\\SYSTEM\\old.dll\n"
              "  delete   C:\\WINDOWS\\TEMP\\gone.tmp\n"
              "  WININIT.INI: delete C:\\WINDOWS\\TEMP\\setup.tmp\n"
              "  WININIT.INI: C:\\PROGRA~1\\APP.2 -> C:\\PROGRA~1\\LONGPR~1.EXE\n"
              "  RunOnce HKEY_LOCAL_MACHINE \"HarvicorUnfinished\": marker machine C:\\WINDOWS\\TEMP\\ran.txt\n"
              "  RunOnce HKEY_CURRENT_USER \"Second\": marker user C:\\WINDOWS\\TEMP\\ran.txt\n"
              "A program asked for the restart.\n");

    std::ostringstream log;
    EXPECT_TRUE(RebootMachine(log)) << log.str();
    ExpectRestarted();

    std::ostringstream again;
    // A second reboot finds nothing and logs nothing, yet succeeds.
    EXPECT_TRUE(RebootMachine(again));
    EXPECT_EQ(again.str(), "") << "everything runs once";
    std::ostringstream nothing;
    ReportPendingWork(nothing);
    EXPECT_EQ(nothing.str(), "Nothing pending for the next start.\n");
}

TEST_F(Velmachine, TheCommandRebootsTheMachine)
{
    PrepareRestart();
    const std::string command = "\"" +
        WindowsPathOf(std::string(VELMORIN_BINARY_DIR) + "/tools/velmachine/velmachine") + "\" reboot";
    // A writable copy, as CreateProcessA takes a non-const command line.
    std::string line = command;
    PROCESS_INFORMATION started;
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started));
    WaitForSingleObject(started.hProcess, INFINITE);
    // Preset to 1 so a failed GetExitCodeProcess can't pass as success.
    DWORD exitCode = 1;
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    EXPECT_EQ(exitCode, 0u);
    ExpectRestarted();
}

TEST_F(Velmachine, AFailedStepIsReportedAndTheOthersGoOn)
{
    Write("WINDOWS/b.txt", "b");
    ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\missing.txt", "C:\\WINDOWS\\a.txt", MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\b.txt", "C:\\WINDOWS\\c.txt", MOVEFILE_DELAY_UNTIL_REBOOT));
    SetRunOnce(HKEY_LOCAL_MACHINE, "Broken", "C:\\WINDOWS\\no-such-program.exe");
    std::ostringstream log;
    // Returns false because a step failed; error 2 is ERROR_FILE_NOT_FOUND. The other move still
    // happens. The RunOnce value is removed before its command runs, so a failing command doesn't
    // run again.
    EXPECT_FALSE(RebootMachine(log));
    EXPECT_EQ(log.str(),
              "moved C:\\WINDOWS\\missing.txt -> C:\\WINDOWS\\a.txt: failed (error 2)\n"
              "moved C:\\WINDOWS\\b.txt -> C:\\WINDOWS\\c.txt\n"
              "removed RunOnce \"Broken\"\n"
              "ran C:\\WINDOWS\\no-such-program.exe: failed (error 2)\n");
    EXPECT_TRUE(Exists("WINDOWS/c.txt"));
    EXPECT_TRUE(RunOnceCommands().empty());
}

TEST_F(Velmachine, ADelayedMoveWithoutReplacingLeavesAnExistingFile)
{
    Write("WINDOWS/new.dll", "new");
    Write("WINDOWS/old.dll", "old");
    ASSERT_TRUE(MoveFileExA("C:\\WINDOWS\\new.dll", "C:\\WINDOWS\\old.dll", MOVEFILE_DELAY_UNTIL_REBOOT));
    std::ostringstream log;
    EXPECT_FALSE(RebootMachine(log));
    // 183 is ERROR_ALREADY_EXISTS: without MOVEFILE_REPLACE_EXISTING the delayed move won't
    // overwrite, and both files keep their content.
    EXPECT_NE(log.str().find("failed (error 183)"), std::string::npos) << log.str();
    EXPECT_EQ(Read("WINDOWS/old.dll"), "old");
    EXPECT_EQ(Read("WINDOWS/new.dll"), "new");
}

TEST_F(Velmachine, FilesThatCantBeReadFailTheCommandAndChangeNothing)
{
    // A broken registry file fails every command that reads it; a WININIT.INI one byte over
    // MaxTextSize fails both pending and reboot.
    const struct {
        const char* name;
        std::string registry;
        std::string wininit;
        const char* command;
    } cases[] = {
        {"a broken registry line", "[HKEY_USERS]\n\"x\"=sz:\"unterminated\n", "", "pending"},
        {"a broken registry line", "[HKEY_USERS]\n\"x\"=sz:\"unterminated\n", "", "reboot"},
        {"a broken registry line", "[HKEY_USERS]\n\"x\"=sz:\"unterminated\n", "", "key HKLM"},
        {"a WININIT.INI over the limit", "", std::string(IniDocument::MaxTextSize + 1, ';'), "reboot"},
        {"a WININIT.INI over the limit", "", std::string(IniDocument::MaxTextSize + 1, ';'), "pending"},
    };
    for (const auto& c : cases) {
        // Each case starts without a registry file or WININIT.INI, so an empty string in a case
        // means that file is absent.
        fs::remove(RegistryFilePath());
        fs::remove(machine.DriveC() / "WINDOWS/WININIT.INI");
        if (!c.registry.empty())
            std::ofstream(RegistryFilePath(), std::ios::binary) << c.registry;
        if (!c.wininit.empty())
            Write("WINDOWS/WININIT.INI", c.wininit);
        EXPECT_EQ(RunVelmachine(c.command), 1u) << c.name << ", " << c.command;
        // A refused command neither removes WININIT.INI nor leaves a backup.
        EXPECT_EQ(Exists("WINDOWS/WININIT.INI"), !c.wininit.empty()) << c.name << ", " << c.command;
        EXPECT_FALSE(Exists("WINDOWS/WININIT.BAK")) << c.name << ", " << c.command;
    }
}

TEST_F(Velmachine, RootKeysAlwaysExist)
{
    // Short and long root names both resolve, even when no key was written.
    for (const char* root : {"HKLM", "HKEY_USERS", "HKCU", "HKCR", "HKCC", "HKDD"}) {
        std::ostringstream out;
        EXPECT_TRUE(ReportRegistryKey(out, root)) << out.str();
    }
}

TEST_F(Velmachine, ShowsARegistryKey)
{
    SetRunOnce(HKEY_LOCAL_MACHINE, "Name", "C:\\x.exe");
    // Lookup ignores case and a trailing backslash; the value shows with its backslash doubled.
    for (const char* name : {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
                             "hklm\\SOFTWARE\\microsoft\\Windows\\CurrentVersion\\RunOnce\\"}) {
        std::ostringstream out;
        EXPECT_TRUE(ReportRegistryKey(out, name));
        EXPECT_NE(out.str().find("RunOnce]\n\"Name\"=sz:\"C:\\\\x.exe\""), std::string::npos) << out.str();
    }
    std::ostringstream out;
    EXPECT_FALSE(ReportRegistryKey(out, "HKLM\\Software\\None"));
    EXPECT_EQ(out.str(), "No registry key HKLM\\Software\\None\n");
    // An unknown root name is refused as well.
    EXPECT_FALSE(ReportRegistryKey(out, "HKEY_NOWHERE\\x"));
}
