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

// The entries after a dropped one move up, and the count changes, so every
// process reads the log again.
TEST(UninstallLog, TheEntriesAfterADroppedOneMoveUp)
{
    TTemporaryMachine machine;
    for (const char* entry : {"C:\\A\\one.txt", "C:\\A\\two.txt", "C:\\A\\three.txt"})
        AppendLogEntry(kLog, entry);
    InOneRegistryCommit([] { DropLogEntry(kLog, "c:\\a\\ONE.TXT"); });
    EXPECT_EQ(ReadLogEntries(kLog), (std::vector<std::string>{"C:\\A\\two.txt", "C:\\A\\three.txt"}));
    EXPECT_EQ(RegReadString(kHKLM, kLog, "Entries", ""), "2");
    EXPECT_FALSE(LogHolds(kLog, "C:\\A\\one.txt"));
    AppendLogEntry(kLog, "C:\\A\\one.txt");
    EXPECT_EQ(RegReadString(kHKLM, kLog, "File3", ""), "C:\\A\\one.txt");
}

// Entries logged ahead go in together; those taken back leave the others
// numbered from "File1" on without a gap.
TEST(UninstallLog, EntriesLoggedAheadGoInOneCommitAndTakenBackLeaveNoGap)
{
    TTemporaryMachine machine;
    AppendLogEntry(kLog, "C:\\A\\one.txt");
    const uint64_t before = RegistryStores();
    const std::vector<bool> logged = LogAhead(
        {{kLog, "c:\\a\\ONE.TXT"}, {kLog, "C:\\A\\two.txt"}, {kLog, "C:\\A\\three.txt"}});
    EXPECT_EQ(RegistryStores() - before, 1u);
    EXPECT_EQ(logged, (std::vector<bool>{false, true, true}));
    TakeBackLogEntries({{kLog, "C:\\A\\two.txt"}});
    EXPECT_EQ(ReadLogEntries(kLog), (std::vector<std::string>{"C:\\A\\one.txt", "C:\\A\\three.txt"}));
    EXPECT_EQ(RegReadString(kHKLM, kLog, "Entries", ""), "2");
    EXPECT_EQ(RegReadString(kHKLM, kLog, "File3", ""), "");
    EXPECT_FALSE(LogHolds(kLog, "C:\\A\\two.txt"));
    AppendLogEntry(kLog, "C:\\A\\four.txt");
    EXPECT_EQ(RegReadString(kHKLM, kLog, "File3", ""), "C:\\A\\four.txt");
}

// A log whose count is damaged takes nothing ahead; its entries are left to
// the files log's retry, one by one.
TEST(UninstallLog, ALogThatTakesNoEntryIsNotLoggedAhead)
{
    TTemporaryMachine machine;
    RegWriteString(kHKLM, kLog, "Entries", "many");
    EXPECT_EQ(LogAhead({{kLog, "C:\\A\\one.txt"}}), std::vector<bool>{false});
    EXPECT_EQ(RegReadString(kHKLM, kLog, "File1", ""), "");
    EXPECT_EQ(FilesLogFor(kVelmorinUninstall, "C:\\A\\one.txt"), kLog + "1");
}

} // namespace
