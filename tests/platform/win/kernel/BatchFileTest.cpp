/*
 * Checks that a batch file run on the temporary machine carries out its ERASE, DEL, MOVE and
 * DELTREE lines on drive C, skips remarks, echoes and blank lines, and goes on past a failed line,
 * ending with exit code 1 instead of 0. The fixture fills drive C with files whose text is their
 * own path, writes the batch to C:\RUN\job.bat, runs it, and compares every remaining file except
 * .bat files with an expected map. Text that cannot be a batch must fail to start with
 * ERROR_BAD_EXE_FORMAT, and WinExec must start a batch too.
 */
#include "platform/win/kernel/BatchFile.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Process.h"
#include "tests/support/MachineProcess.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each test gets its own TTemporaryMachine, and every file is made and read through the host
// folder behind its drive C.
class BatchFile : public ::testing::Test {
protected:
    // Drive C holds the files named, each with its name as text.
    void Put(const std::vector<std::string>& Files) const
    {
        for (const std::string& name : Files) {
            const fs::path file = machine.DriveC() / name;
            fs::create_directories(file.parent_path());
            // Writing the name as the file's text lets the comparison show where a moved file
            // went: after MOVE /Y C:\a.txt C:\b.txt, b.txt holds "a.txt".
            std::ofstream(file) << name;
        }
    }

    // The files of drive C (but the batch), each with its text.
    std::map<std::string, std::string> DriveC() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(machine.DriveC()))
            if (entry.is_regular_file() && entry.path().extension() != ".bat") {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                // Keys are paths relative to drive C as the host spells them, e.g. "box/c.txt",
                // which is the form the expected maps use.
                files[fs::relative(entry.path(), machine.DriveC()).string()] = text.str();
            }
        return files;
    }

    // Runs the batch text from C:\\RUN\\job.bat in the folder C:\\RUN (a
    // program file without the run bit); its exit code, or 0xFFFFFFFFu when it did
    // not start (the error in GetLastError).
    DWORD RunBatch(const std::string& Text) const
    {
        fs::create_directories(machine.DriveC() / "RUN");
        // Binary mode keeps the batch's line ends exactly as given, so the cases can use CRLF,
        // bare LF, or both in one text.
        std::ofstream(machine.DriveC() / "RUN/job.bat", std::ios::binary) << Text;
        return RunMachineCommand("C:\\RUN\\job.bat", "C:\\RUN");
    }

    TTemporaryMachine machine;
};

TEST_F(BatchFile, TheMachineRunsTheCommandsOfTheSystemsBatchFiles)
{
    struct TCase {
        const char* What;
        std::vector<std::string> Before;
        std::string Batch;
        DWORD ExitCode;
        std::map<std::string, std::string> After;
    };
    // Exit code 1 marks a batch in which at least one line failed, such as an ERASE of an absent
    // file or an unknown command. The other lines still take effect.
    const TCase cases[] = {
        {"the clean-up batch: the program, its folder, the batch's own files",
         {"WINDOWS/TEMP/VLN1.TMP/setup.exe", "WINDOWS/TEMP/VLN1.TMP/sub/extra.dll", "keep.txt"},
         "ERASE \"C:\\WINDOWS\\TEMP\\VLN1.TMP\\setup.exe\"\r\nDELTREE /Y \"C:\\WINDOWS\\TEMP\\VLN1.TMP\"\r\n"
         "ERASE \"C:\\RUN\\job.PIF\"\r\nERASE \"C:\\RUN\\job.bat\"\r\n",
         1, // the .PIF is not there
         {{"keep.txt", "keep.txt"}}},
        {"the rename at the restart: names in any case, with blanks, unquoted short names",
         {"Program Files/App/app.dll", "Program Files/App/app.1"},
         "erase \"C:\\program files\\APP\\APP.DLL\"\nmove \"C:\\Program Files\\App\\app.1\" "
         "C:\\PROGRA~1\\App\\app.dll\n",
         0,
         {{"Program Files/App/app.dll", "Program Files/App/app.1"}}},
        {"MOVE /Y onto an existing file, MOVE into a folder, DEL",
         {"a.txt", "b.txt", "c.txt", "d.txt", "box/x"},
         "@echo off\nmove /y C:\\a.txt C:\\b.txt\nMOVE C:\\c.txt C:\\box\nDEL C:\\d.txt\n",
         0,
         {{"b.txt", "a.txt"}, {"box/c.txt", "c.txt"}, {"box/x", "box/x"}}},
        {"remarks, echoes and blank lines do nothing",
         {"a.txt"},
         "REM ERASE C:\\a.txt\r\n\r\n  \r\nECHO ERASE C:\\a.txt\r\n:: x\n",
         0,
         {{"a.txt", "a.txt"}}},
        {"a name relative to the batch's folder",
         {"RUN/old.txt", "old.txt"},
         "ERASE old.txt\n",
         0,
         {{"old.txt", "old.txt"}}},
        {"a bad command, a missing file and a bad switch fail and the batch goes on",
         {"a.txt", "b.txt", "c.txt"},
         "FORMAT C:\nERASE C:\\none.txt\nERASE /P C:\\a.txt\nMOVE C:\\b.txt\nERASE C:\\c.txt\n",
         1,
         {{"a.txt", "a.txt"}, {"b.txt", "b.txt"}}},
        {"names the shell would read are only names",
         {"it's $(x).txt", "`x`;y.txt", "z.txt"},
         "ERASE \"C:\\it's $(x).txt\"\nERASE C:\\`x`;y.txt\nERASE \"C:\\z.txt\n",
         0,
         {}},
        {"nothing after Ctrl+Z", {"a.txt"}, "REM\x1A\nERASE C:\\a.txt\n", 0, {{"a.txt", "a.txt"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Drive C is wiped and made again for each case, so files and the RUN folder left by an
        // earlier case cannot change this one's result.
        fs::remove_all(machine.DriveC());
        fs::create_directories(machine.DriveC());
        Put(c.Before);
        EXPECT_EQ(RunBatch(c.Batch), c.ExitCode);
        EXPECT_EQ(DriveC(), c.After);
    }
}

TEST_F(BatchFile, TextThatCanBeNoBatchFileIsNotRun)
{
    // The NUL case gives its length, 17, so the string keeps the NUL byte and the line after it.
    // The two length cases go just past kLargestBatchFile and kLongestBatchLine.
    const struct {
        const char* What;
        std::string Batch;
    } cases[] = {
        {"too long", "REM\n" + std::string(kLargestBatchFile, ' ') + "\nERASE C:\\a.txt\n"},
        {"a line too long", "ERASE C:\\a.txt " + std::string(kLongestBatchLine, 'x') + "\n"},
        {"a NUL byte", std::string("ERASE C:\\a.txt\n\0\n", 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Put({"a.txt"});
        EXPECT_EQ(RunBatch(c.Batch), 0xFFFFFFFFu);
        EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
        // a.txt is still there, so the ERASE line that comes before the bad part never ran: the
        // whole text is refused before any line runs.
        EXPECT_TRUE(fs::exists(machine.DriveC() / "a.txt"));
    }
}

TEST_F(BatchFile, WinExecStartsABatchFile)
{
    Put({"a.txt"});
    fs::create_directories(machine.DriveC() / "RUN");
    std::ofstream(machine.DriveC() / "RUN/job.bat") << "ERASE C:\\a.txt\r\n";
    // WinExec reports success with a value above 31.
    EXPECT_GT(WinExec("C:\\RUN\\job.bat", SW_HIDE), 31u);
    // The erase is waited for by polling, at most 400 × 25 ms = 10 s, instead of being taken as
    // done when WinExec returns.
    for (int i = 0; i < 400 && fs::exists(machine.DriveC() / "a.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(fs::exists(machine.DriveC() / "a.txt"));
}

} // namespace
