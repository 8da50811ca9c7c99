/*
 * End-to-end tests that run the built test installer as a separate process on the emulated
 * machine, once for each platform kind. A destination file held open forces a restart: the first
 * run exits with 2 after leaving a run-once continuation, and RebootMachine runs that continuation
 * to finish the install and remove its registry state. One test packs the installer into a
 * self-extracting setup.exe and checks that the loader's temporary folder is later removed.
 * Another queues an NT replacement batch directly. The kill test stops the installer at random
 * moments and checks that no file is ever partial or unlogged.
 */
#include "InstallRig.h"

#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/Eventually.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/MachineProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/stat.h>

namespace {

const std::vector<TStoredFile>& Distribution()
{
    // Built once with fixed seed 7, so every call and every run see the same contents. The two 3
    // << 20 byte files (3145728 bytes each) give the kill test time to land during extraction.
    static const std::vector<TStoredFile> Files = [] {
        std::mt19937 random(7);
        const auto bytes = [&random](size_t Count) {
            std::string text(Count, '\0');
            for (char& c : text)
                c = static_cast<char>(random());
            return text;
        };
        return std::vector<TStoredFile>{{"app.dll", "new"},
                                        {"readme.txt", "read me"},
                                        {"tracks.bin", bytes(3 << 20)},
                                        {"pictures.bin", bytes(3 << 20)}};
    }();
    return Files;
}

// The test installer's Windows name on this machine.
std::string InstallerPath()
{
    return WindowsPathOf(TEST_INSTALLER);
}

class TStartedInstaller {
public:
    explicit TStartedInstaller(const std::string& Arguments)
    {
        std::string line = "\"" + InstallerPath() + "\" " + Arguments;
        // CreateProcessA may modify the command line, so it gets the writable buffer of line; the
        // working directory is C:\.
        started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &info_);
    }
    ~TStartedInstaller()
    {
        if (!started_)
            return;
        TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Started() const { return started_; }
    // The exit code, or STILL_ACTIVE when it ran out of time.
    DWORD Wait(DWORD Milliseconds = 60000)
    {
        WaitForSingleObject(info_.hProcess, Milliseconds);
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    void Kill()
    {
        // Waits after killing, so the process is gone before the test looks at its files.
        TerminateProcess(info_.hProcess, 9);
        Wait();
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

class InstallerProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(InstallerProgram, ContinuesAfterTheRestartThatReplacesAFileInUse)
{
    TInstallRig rig(GetParam());
    rig.BuildArchive(Distribution());
    const std::string target = TInstallRig::Destination("app.dll");
    rig.Write(target, "old");
    // Sharing only reading keeps the installer from replacing app.dll now, which forces the
    // restart path.
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TStartedInstaller first("\"-sC:\\SETUP\"");
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(first.Wait(), 2u); // waits for the restart
    // The continuation repeats the installer's quoted path with -r and the original -s switch.
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "\"" + InstallerPath() + "\" -r \"-sC:\\SETUP\"");
    EXPECT_EQ(rig.Read(target), "old");
    CloseHandle(held);

    // Until the restart, the file keeps its old content; the continuation then puts in the new one
    // and removes the temporary app.1.
    EXPECT_EQ(rig.RebootMachine(), 0); // runs the continuation and waits for it
    EXPECT_EQ(rig.Read(target), "new");
    EXPECT_FALSE(FileExists(TInstallRig::Destination("app.1")));
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorUnfinished"), "");
    EXPECT_FALSE(KeyExists("\\SOFTWARE\\Harvicor")); // the continuation finished and cleaned up
}

// The entries of the machine's temporary folder.
std::vector<std::string> TemporaryEntries()
{
    std::vector<std::string> names;
    TSearchRec found;
    // FindFirst and FindNext return 0 while entries remain; "." and ".." are skipped.
    for (int32_t r = FindFirst("C:\\WINDOWS\\TEMP\\*", faAnyFile, found); r == 0; r = FindNext(found))
        if (found.Name != "." && found.Name != "..")
            names.push_back(found.Name);
    FindClose(found);
    return names;
}

// The test installer as a self-extracting setup, C:\DIST\setup.exe: the
// real loader, the installer in its "setup.1", the archive C:\SETUP\files.1.
void BuildSetup()
{
    std::ifstream program(TEST_INSTALLER, std::ios::binary);
    std::ofstream(HostPathOf("C:\\SRC\\Fendrel32.exe"), std::ios::binary) << program.rdbuf();
    std::ifstream loader(LOADER_PROGRAM, std::ios::binary);
    std::ofstream(HostPathOf("C:\\SRC\\loader.exe"), std::ios::binary) << loader.rdbuf();
    // The installer executable alone is compressed into setup.1, which the loader later extracts.
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile("C:\\SRC\\setup.1");
    TStringList files;
    files.Add("C:\\SRC\\Fendrel32.exe");
    archive.SetFilesToProcess(&files);
    archive.Compress(false, 0);
    ForceDirectories("C:\\DIST");
    AssembleSelfExtractingProgram("C:\\SRC\\loader.exe", "C:\\SRC\\setup.1", "C:\\SETUP\\files.1",
                                  "C:\\DIST\\setup.exe");
    // The execute bits let the machine start setup.exe as a host program.
    chmod(HostPathOf("C:\\DIST\\setup.exe").c_str(), 0755);
}

// The whole way of a restart: setup.exe, a file held open, the restart
// with its continuation, which finishes the install and removes the
// loader's folder through its clean-up batch.
TEST_P(InstallerProgram, ASetupContinuesFromTheLoadersFolderAfterTheRestart)
{
    TInstallRig rig(GetParam());
    rig.BuildArchive(Distribution());
    BuildSetup();
    const std::string target = TInstallRig::Destination("app.dll");
    rig.Write(target, "old");
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunMachineCommand("\"C:\\DIST\\setup.exe\"", "C:\\"), 2u) << "the installer waits for the restart";
    CloseHandle(held);
    const std::vector<std::string> kept = TemporaryEntries();
    // The only entry left in TEMP is the loader's folder, and the continuation must start the
    // installer from inside it.
    ASSERT_EQ(kept.size(), 1u) << "the loader's folder stays for the continuation";
    const std::string continuation = TInstallRig::Value(kRunOnce, "HarvicorUnfinished");
    EXPECT_NE(UpperCase(continuation).find(UpperCase(kept[0]) + "\\FENDREL32.EXE"), std::string::npos) << continuation;

    EXPECT_EQ(rig.RebootMachine(), 0);
    EXPECT_EQ(rig.Read(target), "new");
    for (const TStoredFile& file : Distribution())
        EXPECT_TRUE(rig.Read(TInstallRig::Destination(file.Name)) == file.Content) << file.Name;
    EXPECT_FALSE(KeyExists("\\SOFTWARE\\Harvicor")) << "the continuation's good end cleaned up";
    // The batch runs after the continuation has ended, so the test polls for up to 20 seconds.
    EXPECT_TRUE(Eventually([] { return TemporaryEntries().empty(); }, std::chrono::seconds(20)))
        << "the clean-up batch removed the loader's folder and itself";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, InstallerProgram, ::testing::Values("Windows 95", "Windows NT"));

// On NT, when the move at the restart cannot be queued, a batch file in the
// restart list does the replacement instead.
TEST(InstallerRestart, TheBatchThatReplacesAFileRunsAtTheRestart)
{
    TInstallRig rig("Windows NT");
    char program[MAX_PATH + 1] = {};
    GetModuleFileNameA(0, program, sizeof program);
    // The run key is set to this test program's own run record; it is deleted at the end of the
    // test and then cleared.
    CurrentRunKey() = FindRunRecord(program, true, "");
    const std::string folder = "C:\\Program Files\\Velmorin\\";
    rig.Write(folder + "app.dll", "old");
    rig.Write(folder + "app.1", "new");
    // Short paths are passed, so the batch names the files without spaces.
    rig.Install()->QueueBatchReplacement(GetShortPath(folder + "app.dll"), GetShortPath(folder + "app.1"), "File1");
    const std::vector<std::string> batches = TemporaryEntries();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(UpperCase(ExtractFileExt(batches[0])), ".BAT");

    EXPECT_EQ(rig.RebootMachine(), 0);
    EXPECT_EQ(rig.Read(folder + "app.dll"), "new");
    EXPECT_FALSE(FileExists(folder + "app.1"));
    EXPECT_EQ(TemporaryEntries(), std::vector<std::string>{}) << "the batch erased itself";
    EXPECT_EQ(TInstallRig::Value(kRunOnce, "HarvicorBatFile"), "");
    RegDeleteKeyTree(kHKLM, CurrentRunKey());
    CurrentRunKey().clear();
}

TEST(InstallerKill, NeverLeavesAHalfWrittenFileAndCompletesWhenStartedAgain)
{
    TInstallRig rig;
    rig.BuildArchive(Distribution());
    // A fixed seed makes the kill delays repeat from run to run.
    std::mt19937 random(1234);
    // Every file made is whole, and in the uninstall log.
    const auto expectWholeOrAbsent = [&rig](int Round) {
        // A file that exists must match its stored content in full and appear in the uninstall log
        // of "My product".
        const std::vector<std::string> logged = ReadFilesLogEntries(UninstallKey("My product"));
        for (const TStoredFile& file : Distribution()) {
            const std::string path = TInstallRig::Destination(file.Name);
            if (FileExists(path)) {
                EXPECT_TRUE(rig.Read(path) == file.Content) << file.Name << " after kill " << Round;
                EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                        [&](const std::string& Entry) { return SameText(Entry, path); }))
                    << file.Name << " is not logged after kill " << Round;
            }
        }
    };
    for (int round = 0; round < 50; ++round) {
        TStartedInstaller run("\"-sC:\\SETUP\"");
        ASSERT_TRUE(run.Started());
        // Each round kills the installer between 0 and 119 milliseconds after it starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
        run.Kill();
        expectWholeOrAbsent(round);
    }
    TStartedInstaller last("\"-sC:\\SETUP\"");
    // The last run, left to finish, exits with 0, writes every file whole and removes the
    // installer's registry key.
    EXPECT_EQ(last.Wait(), 0u);
    for (const TStoredFile& file : Distribution())
        EXPECT_TRUE(rig.Read(TInstallRig::Destination(file.Name)) == file.Content) << file.Name;
    EXPECT_FALSE(KeyExists("\\SOFTWARE\\Harvicor"));
}

} // namespace
