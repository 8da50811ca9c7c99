// The journal of a large registry and the batches of changes: what is stored
// is seen by a reader that starts afresh, survives a writer killed at any
// moment, and a journal of another registry file or cut short is never
// applied wrongly.
#include "platform/win/kernel/RegistryJournal.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/platform/rtl/FileBytes.h"
#include "tests/platform/win/kernel/LargeRegistryWriter.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/TemporaryWindows.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path JournalPath()
{
    return RegistryJournalPath(RegistryFilePath());
}

// The value's text, or "<error n>".
std::string Text(const char* path, const char* name)
{
    HKEY key = 0;
    if (const LONG error = RegOpenKeyA(HKEY_LOCAL_MACHINE, path, &key); error != ERROR_SUCCESS)
        return "<error " + std::to_string(error) + ">";
    char buffer[1024];
    DWORD size = sizeof buffer;
    const LONG error = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (error != ERROR_SUCCESS)
        return "<error " + std::to_string(error) + ">";
    const std::string text(buffer, size);
    return text.substr(0, text.find('\0'));
}

// Reads the registry as a program started now would: the files copied to a
// machine of their own, read there from scratch.
class FreshReader {
public:
    FreshReader() : registry_(ReadHostFile(RegistryFilePath())), journal_(ReadOptional(JournalPath())) {}

    std::string Text(const char* path, const char* name) const
    {
        const TTemporaryMachine machine;
        WriteHostFile(RegistryFilePath(), registry_);
        if (!journal_.empty())
            WriteHostFile(JournalPath(), journal_);
        return ::Text(path, name);
    }

private:
    static std::string ReadOptional(const fs::path& file)
    {
        return fs::exists(file) ? ReadHostFile(file) : std::string();
    }

    std::string registry_;
    std::string journal_;
};

class LargeRegistry : public TemporaryWindows {
protected:
    void SetUp() override
    {
        TemporaryWindows::SetUp();
        WriteLargeRegistry();
        // The first change writes the file whole, with its generation.
        ASSERT_EQ(SetText("Software\\Key1", "Name", "first"), ERROR_SUCCESS);
        written_ = ReadHostFile(RegistryFilePath());
        ASSERT_FALSE(RegistryGeneration(written_).empty());
    }

    std::string written_;
};

TEST_F(LargeRegistry, ChangesGoToTheJournalAndAFreshReaderSeesThem)
{
    ASSERT_EQ(SetText("Software\\Key2", "Name", "second"), ERROR_SUCCESS);
    ASSERT_EQ(SetText("Software\\New\\Deep", "Added", "third"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Key3"), ERROR_SUCCESS);
    HKEY key4 = 0;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Key4", &key4), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key4, "Name"), ERROR_SUCCESS);
    RegCloseKey(key4);

    EXPECT_EQ(ReadHostFile(RegistryFilePath()), written_) << "the file is not rewritten";
    ASSERT_TRUE(fs::exists(JournalPath()));
    const FreshReader reader;
    const struct {
        const char* path;
        const char* name;
        std::string text;
    } cases[] = {
        {"Software\\Key1", "Name", "first"},       {"Software\\Key2", "Name", "second"},
        {"Software\\New\\Deep", "Added", "third"}, {"Software\\Key3", "Name", "<error 2>"},
        {"Software\\Key4", "Name", "<error 2>"},   {"Software\\Key5", "Name", "Value of key 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reader.Text(c.path, c.name), c.text) << c.path;
        EXPECT_EQ(Text(c.path, c.name), c.text) << c.path << " (this process)";
    }
}

TEST_F(LargeRegistry, ARecordCutShortIsLeftOutAndCutOffByTheNextWriter)
{
    ASSERT_EQ(SetText("Software\\Key2", "Name", "kept"), ERROR_SUCCESS);
    const std::string whole = ReadHostFile(JournalPath());
    std::vector<RegistryChange> lost(1, RegistryChange(TRegistryChangeKind::SetValue));
    lost[0].key = {"HKEY_LOCAL_MACHINE", "Software", "Key2"};
    lost[0].valueName = "Name";
    lost[0].data = "lost";
    const std::string record = RegistryJournalRecord(lost);
    for (std::size_t cut : {std::size_t{3}, std::size_t{8}, record.size() - 1}) {
        WriteHostFile(JournalPath(), whole + record.substr(0, cut));
        EXPECT_EQ(FreshReader().Text("Software\\Key2", "Name"), "kept") << cut;
    }
    std::string damaged = record;
    damaged.back() ^= 1;
    WriteHostFile(JournalPath(), whole + damaged);
    EXPECT_EQ(FreshReader().Text("Software\\Key2", "Name"), "kept") << "a damaged record";

    ASSERT_EQ(SetText("Software\\Key6", "Name", "after"), ERROR_SUCCESS);
    const FreshReader reader;
    EXPECT_EQ(reader.Text("Software\\Key2", "Name"), "kept");
    EXPECT_EQ(reader.Text("Software\\Key6", "Name"), "after");
}

// A record damaged with whole records after it is no writer's torn append:
// the journal is refused as corrupt, by readers and writers, and left as it is.
TEST_F(LargeRegistry, AJournalDamagedInTheMiddleIsRefusedAndKept)
{
    ASSERT_EQ(SetText("Software\\Key2", "Name", "second"), ERROR_SUCCESS);
    ASSERT_EQ(SetText("Software\\Key3", "Name", "third"), ERROR_SUCCESS);
    std::string journal = ReadHostFile(JournalPath());
    journal[journal.size() / 2] ^= 1; // inside the first record
    WriteHostFile(JournalPath(), journal);
    const std::string corrupt = "<error " + std::to_string(ERROR_REGISTRY_CORRUPT) + ">";
    EXPECT_EQ(FreshReader().Text("Software\\Key3", "Name"), corrupt);
    EXPECT_EQ(Text("Software\\Key3", "Name"), corrupt) << "this process";
    EXPECT_EQ(SetText("Software\\Key4", "Name", "refused"), static_cast<LONG>(ERROR_REGISTRY_CORRUPT));
    EXPECT_EQ(ReadHostFile(JournalPath()), journal);
    EXPECT_EQ(ReadHostFile(RegistryFilePath()), written_);
}

TEST_F(LargeRegistry, AJournalOfAnotherRegistryFileIsIgnored)
{
    ASSERT_EQ(SetText("Software\\Key2", "Name", "journaled"), ERROR_SUCCESS);
    WriteLargeRegistry(); // replaced by another program, without a generation
    EXPECT_EQ(Text("Software\\Key2", "Name"), "Value of key 2");
    EXPECT_EQ(Text("Software\\Key1", "Name"), "Value of key 1");
    EXPECT_EQ(FreshReader().Text("Software\\Key2", "Name"), "Value of key 2");
}

TEST_F(LargeRegistry, TheJournalIsFoldedIntoTheFileWhenItGrows)
{
    const std::string large(4000, 'x');
    for (int round = 0; round < 100 && ReadHostFile(RegistryFilePath()) == written_; ++round)
        ASSERT_EQ(SetText("Software\\Key2", ("Big" + std::to_string(round)).c_str(), large), ERROR_SUCCESS);
    const std::string folded = ReadHostFile(RegistryFilePath());
    ASSERT_NE(folded, written_) << "the file was never written whole again";
    EXPECT_NE(RegistryGeneration(folded), RegistryGeneration(written_));
    EXPECT_NE(folded.find("\"Big0\"="), std::string::npos);
    EXPECT_EQ(FreshReader().Text("Software\\Key1", "Name"), "first");
}

TEST_F(LargeRegistry, AReadOnlyFileRefusesChangesToTheJournalToo)
{
    fs::permissions(RegistryFilePath(), fs::perms::owner_read);
    EXPECT_EQ(SetText("Software\\Key2", "Name", "refused"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Text("Software\\Key2", "Name"), "Value of key 2");
    EXPECT_FALSE(fs::exists(JournalPath()));
}

// A writer killed while it writes loses at most the change it was making:
// every change it reported done is there, and the registry reads.
TEST_F(LargeRegistry, AWriterKilledAtAnyMomentLosesNoReportedChange)
{
    for (const int killAfter : {5, 40, 300}) {
        const int last = LastWriteBeforeKill(killAfter, [](int n) {
            return SetText("Software\\Killed", ("V" + std::to_string(n)).c_str(), std::string(n % 700, 'y')) ==
                ERROR_SUCCESS;
        });
        ASSERT_GE(last, 0);
        const FreshReader reader;
        for (int n = 0; n <= last; ++n)
            ASSERT_EQ(reader.Text("Software\\Killed", ("V" + std::to_string(n)).c_str()), std::string(n % 700, 'y'))
                << "change " << n << " of " << last;
        EXPECT_EQ(SetText("Software\\Key2", "Name", "goes on"), ERROR_SUCCESS);
        EXPECT_EQ(FreshReader().Text("Software\\Key2", "Name"), "goes on");
    }
}

using Batch = TemporaryWindows;

TEST_F(Batch, ChangesAreStoredTogetherWhenTheBatchCloses)
{
    ASSERT_EQ(SetText("Software\\Before", "v", "stored"), ERROR_SUCCESS);
    {
        const RegistryBatch batch;
        ASSERT_EQ(SetText("Software\\Batched", "a", "one"), ERROR_SUCCESS);
        ASSERT_EQ(SetText("Software\\Batched", "b", "two"), ERROR_SUCCESS);
        EXPECT_EQ(Text("Software\\Batched", "b"), "two") << "seen by this process at once";
        EXPECT_EQ(FreshReader().Text("Software\\Batched", "a"), "<error 2>") << "not stored yet";
        EXPECT_EQ(FreshReader().Text("Software\\Before", "v"), "stored");
    }
    const FreshReader reader;
    EXPECT_EQ(reader.Text("Software\\Batched", "a"), "one");
    EXPECT_EQ(reader.Text("Software\\Batched", "b"), "two");
}

TEST_F(Batch, ACommitKeepsWhatAnotherProcessStoredMeanwhile)
{
    ASSERT_EQ(SetText("Software\\Shared", "v", "old"), ERROR_SUCCESS);
    const RegistryBatch batch;
    ASSERT_EQ(SetText("Software\\Mine", "v", "batched"), ERROR_SUCCESS);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const RegistryBatch none; // the child's own writes are its own
        ::_exit(RegistryBatch::Commit() == ERROR_SUCCESS ? 0 : 1);
    }
    ::waitpid(child, nullptr, 0);
    // Another process stores a change while the batch is open.
    const std::string file = ReadHostFile(RegistryFilePath());
    WriteHostFile(RegistryFilePath(), file + "[HKEY_LOCAL_MACHINE\\Software\\Theirs]\n\"v\"=sz:\"other\"\n");
    fs::last_write_time(RegistryFilePath(), fs::last_write_time(RegistryFilePath()) + std::chrono::seconds(1));
    ASSERT_EQ(RegistryBatch::Commit(), ERROR_SUCCESS);
    const FreshReader reader;
    EXPECT_EQ(reader.Text("Software\\Mine", "v"), "batched");
    EXPECT_EQ(reader.Text("Software\\Theirs", "v"), "other");
    EXPECT_EQ(reader.Text("Software\\Shared", "v"), "old");
}

// A commit that fails where no caller can hear of it (before a program
// starts) drops the batch's changes, though each was reported done: the
// batch's own commit reports the failure, once.
TEST_F(Batch, ACommitFailureNoCallerHeardIsReportedByTheBatch)
{
    ASSERT_EQ(SetText("Software\\Before", "v", "stored"), ERROR_SUCCESS);
    const RegistryBatch batch;
    ASSERT_EQ(SetText("Software\\Batched", "v", "dropped"), ERROR_SUCCESS);
    fs::permissions(RegistryFilePath(), fs::perms::owner_read);
    EXPECT_GT(WinExec("true", SW_HIDE), 31u);
    EXPECT_EQ(RegistryBatch::Commit(), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegistryBatch::Commit(), ERROR_SUCCESS) << "reported once";
    EXPECT_EQ(FreshReader().Text("Software\\Batched", "v"), "<error 2>");
}

// A process that exits with a batch open stores it; a forked child stores
// only its own changes, leaving its parent's batch to the parent.
TEST_F(Batch, AnOpenBatchIsStoredWhenItsProcessExits)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const RegistryBatch open; // never closed: exit skips its destructor
        std::exit(SetText("Software\\Exited", "v", "stored") == ERROR_SUCCESS ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(FreshReader().Text("Software\\Exited", "v"), "stored");

    const RegistryBatch batch;
    ASSERT_EQ(SetText("Software\\Parents", "v", "batched"), ERROR_SUCCESS);
    const pid_t forked = ::fork();
    ASSERT_GE(forked, 0);
    if (forked == 0) // in the batch it inherited
        std::exit(SetText("Software\\Childs", "v", "own") == ERROR_SUCCESS ? 0 : 1);
    ::waitpid(forked, &status, 0);
    ASSERT_EQ(status, 0);
    const FreshReader afterChild; // (a reader's machine of its own commits the batch)
    EXPECT_EQ(afterChild.Text("Software\\Childs", "v"), "own");
    EXPECT_EQ(afterChild.Text("Software\\Parents", "v"), "<error 2>") << "stored by the child";
    ASSERT_EQ(RegistryBatch::Commit(), ERROR_SUCCESS);
    EXPECT_EQ(FreshReader().Text("Software\\Parents", "v"), "batched");
}

} // namespace
