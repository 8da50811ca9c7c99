/*
 * Tests the setup loader. A self-extracting setup.exe is built from the loader program and a
 * compressed archive, then run on a temporary machine. The tests check the command line the loader
 * gives the unpacked installer, the VLN* folders it leaves in C:\WINDOWS\TEMP, and its removal of
 * what earlier loaders left there. The packed installer is a shell script that writes its
 * arguments and its folder listing to C:\ran.txt, so each test reads the loader's behaviour from
 * that file and from the exit code. Restart cases go through the RunOnce key and the machine's
 * reboot command.
 */
#include "installer/loader/SetupLoader.h"

#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/routines_Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Process.h"
#include "tests/support/Eventually.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/MachineProcess.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Reads a host file whole, as bytes; a missing file gives an empty string, because the failed
// stream yields no characters.
std::string HostBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, then writes in binary so the content is stored byte for byte.
void WriteFile(const std::string& Path, const std::string& Content)
{
    ForceDirectories(ExtractFileDir(Path));
    std::ofstream(HostPathOf(Path), std::ios::binary) << Content;
}

// A self-extracting setup in C:\DIST whose installer stand-in notes its
// arguments and folder in C:\ran.txt, then does Work (shell commands) and
// ends with ExitCode.
class SetupLoaderTest : public ::testing::Test {
protected:
    void MakeSetup(int ExitCode, const std::string& Work = "")
    {
        SetCurrentDir("C:\\");
        const std::string note = HostPathOf("C:\\ran.txt");
        // The script writes its arguments, a '|', then the listing of its current folder; Work
        // runs after that note, and ExitCode becomes the script's exit code, which the loader is
        // expected to pass on.
        WriteFile("C:\\SRC\\fendrel.exe",
                  "#!/bin/sh\necho \"$@|$(ls)\" > '" + note + "'\n" + Work + "\nexit " + std::to_string(ExitCode) +
                      "\n");
        WriteFile("C:\\SRC\\extra.dll", "presetup");
        THrvcCompress archive(nullptr);
        archive.SetCompressedFile("C:\\BUILD\\setup.1");
        TStringList files;
        files.Add("C:\\SRC\\fendrel.exe");
        files.Add("C:\\SRC\\extra.dll");
        archive.SetFilesToProcess(&files);
        archive.Compress(false, 0);
        // Copies the built loader program into the machine; AssembleSelfExtractingProgram then
        // joins it with the archive into setup.exe.
        WriteFile("C:\\BUILD\\loader.exe", HostBytes(LOADER_PROGRAM));
        ForceDirectories("C:\\DIST");
        AssembleSelfExtractingProgram("C:\\BUILD\\loader.exe", "C:\\BUILD\\setup.1", "", "C:\\DIST\\setup.exe");
        // Marks the host file executable so the machine can start it.
        chmod(HostPathOf("C:\\DIST\\setup.exe").c_str(), 0755);
    }

    // Quotes the program so a path with blanks stays one argument, and returns the command's exit
    // code.
    static DWORD Run(const std::string& Program) { return RunMachineCommand("\"" + Program + "\""); }

    // Counts directories only: the faDirectory filter can still return files, such as VLN1002.TMP
    // or VLN1004.1, and the test below skips them.
    static int TemporaryFolders()
    {
        int count = 0;
        TSearchRec found;
        for (int32_t r = FindFirst("C:\\WINDOWS\\TEMP\\VLN*", faDirectory, found); r == 0; r = FindNext(found))
            count += (found.Attr & faDirectory) != 0;
        FindClose(found);
        return count;
    }

    TTemporaryMachine machine;
};

TEST_F(SetupLoaderTest, StartsTheUnpackedInstallerAndRemovesItsFolder)
{
    MakeSetup(0);
    EXPECT_EQ(Run("C:\\DIST\\setup.exe"), 0u);
    const std::string ran = HostBytes(HostPathOf("C:\\ran.txt"));
    // The loader passes the setup's folder after -s, its file name after -e, and then -c.
    EXPECT_EQ(ran.substr(0, ran.find('|')), "-sC:\\DIST -esetup.exe -c");
    EXPECT_NE(ran.find("extra.dll"), std::string::npos) << "the pre-setup files lie beside the installer: " << ran;
    // After a normal end, the extraction folder has been removed.
    EXPECT_EQ(TemporaryFolders(), 0);
}

// Shell commands of the installer stand-in that put its continuation, a
// command that runs it from its folder with "-r", into the restart list.
std::string WriteContinuation()
{
    // Started with -r, the script writes its own path to C:\continued.txt and exits. Otherwise it
    // stores in RunOnce a command that runs fendrel.exe with -r from the VLN folder it was
    // unpacked to, named from its own directory, and exits 9 if storing fails.
    const std::string continued = HostPathOf("C:\\continued.txt");
    return "if [ \"$1\" = -r ]; then echo \"$0\" > '" + continued +
        "'; exit 0; fi\n"
        "'" VELMACHINE_PROGRAM "' set 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce' "
        "HarvicorUnfinished \"\\\"C:\\\\WINDOWS\\\\TEMP\\\\$(basename \"$(dirname \"$0\")\")\\\\fendrel.exe\\\" -r\" "
        "|| exit 9";
}

TEST_F(SetupLoaderTest, KeepsTheFolderWhileTheRestartListRunsTheInstallerFromIt)
{
    const struct {
        const char* What;
        int ExitCode;
        bool Continues; // the installer leaves its continuation
    } cases[] = {
        {"a restart asked and the program ended (as the setup window ends)", 255, true},
        {"a restart asked, a good end reported", 0, true},
        {"no continuation, whatever the code", 2, false},
    };
    // The continuation in RunOnce, not the exit code, decides whether the folder is kept: 255 and
    // 0 keep it when one was left, and 2 without one does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        DeleteFile("C:\\continued.txt");
        MakeSetup(c.ExitCode, c.Continues ? WriteContinuation() : "");
        EXPECT_EQ(Run("C:\\DIST\\setup.exe"), static_cast<DWORD>(c.ExitCode));
        EXPECT_EQ(TemporaryFolders(), c.Continues ? 1 : 0);
        if (!c.Continues)
            continue;
        // Rebooting runs the RunOnce command, which starts the installer again with -r from the
        // kept folder.
        ASSERT_EQ(std::system("'" VELMACHINE_PROGRAM "' reboot > /dev/null"), 0);
        const std::string continued = HostBytes(HostPathOf("C:\\continued.txt"));
        EXPECT_NE(continued.find("/VLN"), std::string::npos) << "the continuation ran from the kept folder";
    }
}

TEST_F(SetupLoaderTest, RemovesWhatKilledLoadersLeftButNotWhatOthersNeed)
{
    const std::string temp = "C:\\WINDOWS\\TEMP\\";
    WriteFile(temp + "VLN1001.TMP\\fendrel.exe", std::string(4096, 'x')); // killed while it ran
    WriteFile(temp + "VLN1002.TMP", "");                                  // killed before its folder was made
    WriteFile(temp + "VLN1003.TMP\\fendrel.exe", "continued at the restart");
    // The restart list names the folder in lower case, yet the test expects it kept, so the
    // loader's match against the list ignores case.
    RegWriteString(kHKLM, kRunOnce, "HarvicorUnfinished", "\"" + temp + "vln1003.tmp\\fendrel.exe\" -r");
    WriteFile(temp + "VLN1004.1", "a downloaded archive");
    WriteFile(temp + "other.TMP", "another program's");
    WriteFile(temp + ".VLN1005.TMP.lock", ""); // killed while it removed a file

    // A loader still running (its installer waits for C:\go), then a second.
    MakeSetup(0, "while [ ! -e '" + HostPathOf("C:\\go") + "' ]; do sleep 0.05; done");
    std::string command = "\"C:\\DIST\\setup.exe\"";
    PROCESS_INFORMATION first{};
    // Started without waiting; Eventually polls until the script has written C:\ran.txt, so the
    // first loader's folder exists before the second loader runs.
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &first));
    ASSERT_TRUE(Eventually([] { return FileExists("C:\\ran.txt"); }));
    // The rebuilt setup has no Work, so the second loader's installer ends at once.
    MakeSetup(0);
    EXPECT_EQ(Run("C:\\DIST\\setup.exe"), 0u);
    EXPECT_EQ(TemporaryFolders(), 2) << "the running loader's and the one the restart needs";
    // Releases the first installer; once it ends, its loader removes its folder, leaving only
    // VLN1003.TMP.
    WriteFile("C:\\go", "");
    WaitForSingleObject(first.hProcess, INFINITE);
    CloseHandle(first.hThread);
    CloseHandle(first.hProcess);

    for (const char* gone : {"VLN1001.TMP", "VLN1002.TMP", ".VLN1005.TMP.lock"})
        EXPECT_FALSE(FileExists(temp + gone) || DirectoryExists(temp + gone)) << gone;
    // The archive VLN1004.1, the other program's file and the folder the restart list names all
    // survive the cleanup.
    for (const char* kept : {"VLN1003.TMP\\fendrel.exe", "VLN1004.1", "other.TMP"})
        EXPECT_TRUE(FileExists(temp + kept)) << kept;
    EXPECT_EQ(TemporaryFolders(), 1);
}

TEST_F(SetupLoaderTest, ABrokenSetupStartsNothing)
{
    // The bare loader with no archive appended must exit with kLoaderFailed and leave no
    // extraction folder.
    WriteFile("C:\\DIST\\setup.exe", HostBytes(LOADER_PROGRAM));
    chmod(HostPathOf("C:\\DIST\\setup.exe").c_str(), 0755);
    EXPECT_EQ(Run("C:\\DIST\\setup.exe"), static_cast<DWORD>(kLoaderFailed));
    EXPECT_EQ(TemporaryFolders(), 0);
}

// The installer is started by the name it was extracted under, whatever
// its stored name makes of separators and "..".
TEST_F(SetupLoaderTest, StartsTheInstallerWhereItWasUnpacked)
{
    // A stored name with forward slashes and ".." parts.
    const std::string stored = "a/../../../pwn7.exe";
    WriteFile("C:\\SRC\\installer-of-nineteen.exe", "#!/bin/sh\n");
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile("C:\\BUILD\\setup.1");
    TStringList files;
    files.Add("C:\\SRC\\installer-of-nineteen.exe");
    archive.SetFilesToProcess(&files);
    archive.Compress(false, 0);
    {
        // The stored name (length byte and text) of the first header.
        std::fstream bytes(HostPathOf("C:\\BUILD\\setup.1"), std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(5 + 20);
        bytes << static_cast<char>(stored.size()) << stored;
    }
    // These loader bytes are never run, because the test calls UnpackSetup directly.
    WriteFile("C:\\BUILD\\loader.exe", "LOADER");
    ForceDirectories("C:\\DIST");
    AssembleSelfExtractingProgram("C:\\BUILD\\loader.exe", "C:\\BUILD\\setup.1", "", "C:\\DIST\\setup.exe");
    ForceDirectories("C:\\WINDOWS\\TEMP\\VLN1.TMP");
    // The file that the stored name, resolved from the extraction folder, would point at.
    WriteFile("C:\\WINDOWS\\pwn7.exe", "someone else's");
    const std::vector<std::string> unpacked = UnpackSetup("C:\\DIST\\setup.exe", "C:\\WINDOWS\\TEMP\\VLN1.TMP");
    ASSERT_EQ(unpacked.size(), 1u);
    // Only the last part of the stored name is used, inside the extraction folder, and the path
    // returned is the one the file was written to.
    EXPECT_EQ(unpacked.front(), "C:\\WINDOWS\\TEMP\\VLN1.TMP\\pwn7.exe");
    EXPECT_EQ(HostBytes(HostPathOf(unpacked.front())), "#!/bin/sh\n");
}

TEST(SetupLoaderCommand, QuotesFoldersWithBlanks)
{
    // Only the argument with a blank is quoted, with the whole -s option inside the quotes; the
    // installer path has no blank and stays bare.
    EXPECT_EQ(InstallerCommandLine("C:\\WINDOWS\\TEMP\\VLN1.TMP\\Fendrel32.exe", "C:\\My Setup\\setup.exe"),
              "C:\\WINDOWS\\TEMP\\VLN1.TMP\\Fendrel32.exe \"-sC:\\My Setup\" -esetup.exe -c");
}

} // namespace
