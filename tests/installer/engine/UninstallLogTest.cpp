#include "installer/engine/UninstallLog.h"

#include "installer/engine/routines_Registry.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kLog = kVelmorinUninstall + "\\Files";

// An entry is appended in a process whose registry batch has held a change
// for longer than a batch waits, and which then dies without storing what
// is left: the log on disk holds the entry together with its count, or
// neither.
TEST(UninstallLog, AnEntryAndItsCountAreStoredInOneStep)
{
    TTemporaryMachine machine;
    RegWriteString(kHKLM, kLog, "Entries", "0");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const RegistryBatch batch;
        RegWriteString(kHKLM, "\\SOFTWARE\\Quenmark", "Waiting", "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        AppendLogEntry(kLog, "C:\\Program Files\\Velmorin\\app.exe");
        _exit(0); // no batch commit at exit: killed here
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string entries = RegReadString(kHKLM, kLog, "Entries", "0");
    const std::string first = RegReadString(kHKLM, kLog, "File1", "");
    EXPECT_EQ(entries == "1", !first.empty()) << "Entries " << entries << ", File1 \"" << first << "\"";
}

TEST(UninstallLog, HoldsEachEntryOnce)
{
    TTemporaryMachine machine;
    for (const char* entry : {"C:\\A\\one.txt", "C:\\A\\two.txt", "c:\\a\\ONE.TXT"})
        AppendLogEntry(kLog, entry);
    EXPECT_EQ(ReadLogEntries(kLog), (std::vector<std::string>{"C:\\A\\one.txt", "C:\\A\\two.txt"}));
}

// The log's last entry takes the place of a dropped one, and the count
// changes, so every process reads the log again.
TEST(UninstallLog, TheLastEntryTakesTheDroppedOnesPlace)
{
    TTemporaryMachine machine;
    for (const char* entry : {"C:\\A\\one.txt", "C:\\A\\two.txt", "C:\\A\\three.txt"})
        AppendLogEntry(kLog, entry);
    InOneRegistryCommit([] { DropLogEntry(kLog, "c:\\a\\ONE.TXT"); });
    EXPECT_EQ(ReadLogEntries(kLog), (std::vector<std::string>{"C:\\A\\three.txt", "C:\\A\\two.txt"}));
    EXPECT_EQ(RegReadString(kHKLM, kLog, "Entries", ""), "2");
    EXPECT_FALSE(LogHolds(kLog, "C:\\A\\one.txt"));
    AppendLogEntry(kLog, "C:\\A\\one.txt");
    EXPECT_EQ(RegReadString(kHKLM, kLog, "File3", ""), "C:\\A\\one.txt");
}

} // namespace
