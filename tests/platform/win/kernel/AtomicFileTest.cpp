#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "tests/support/HeldByChild.h"
#include "tests/support/MachineState.h"
#include "tests/support/TemporaryWindows.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using AtomicFile = TemporaryWindows;

// The names of the file's companions (its lock and temporary file).
std::vector<std::string> CompanionsOf(const std::filesystem::path& file)
{
    std::vector<std::string> found = FolderEntries(file.parent_path());
    std::erase_if(found, [&](const std::string& name) { return !name.starts_with("." + file.filename().string()); });
    return found;
}

// The numbers of a text of numbered lines.
std::vector<int> LineNumbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream lines(text);
    for (int number; lines >> number;)
        numbers.push_back(number);
    return numbers;
}

TEST_F(AtomicFile, ReadsWholeFilesWithinTheLimit)
{
    const auto file = Windows() / "a.txt";
    std::string text = "stale";
    EXPECT_EQ(ReadWholeFile(file, 100, text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, "");
    WriteHostFile(file, "0123456789");
    EXPECT_EQ(ReadWholeFile(file, 10, text), ERROR_SUCCESS);
    EXPECT_EQ(text, "0123456789");
    EXPECT_EQ(ReadWholeFile(file, 9, text), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(AtomicFile, UpdatesOnlyWhatCanBeReadBack)
{
    const auto file = Windows() / "a.txt";
    const auto append = [](const std::string& current) -> std::optional<std::string> { return current + "x"; };
    EXPECT_EQ(UpdateFileAtomically(file, 3, [](const std::string&) { return std::nullopt; }), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no change, no file";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UpdateFileAtomically(file, 3, append), ERROR_SUCCESS);
    EXPECT_EQ(UpdateFileAtomically(file, 3, append), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(ReadHostFile(file), "xxx");
    EXPECT_FALSE(std::filesystem::exists(Windows() / ".a.txt.tmp"));

    WriteHostFile(file, "toolong");
    bool asked = false;
    EXPECT_EQ(UpdateFileAtomically(file, 3,
                                   [&](const std::string& current) {
                                       asked = true;
                                       return std::optional<std::string>(current);
                                   }),
              ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(asked) << "a file that can't be read whole is never rewritten";
    EXPECT_EQ(ReadHostFile(file), "toolong");

    EXPECT_EQ(UpdateFileAtomically(DriveC() / "missing" / "a.txt", 3, append), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(UpdateFileAtomically("", 3, append), ERROR_PATH_NOT_FOUND);
}

TEST_F(AtomicFile, LargeFilesAreReplacedWholeWithTheirMode)
{
    // A replaced file of a megabyte or more is released off the writer's
    // path; the new text, its mode and the old text held open stay right.
    const auto file = Windows() / "large.reg";
    const std::string first(3u << 20, 'a');
    const std::string second = std::string(2u << 20, 'b') + "end";
    WriteHostFile(file, first);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream reader(file, std::ios::binary);
    for (const std::string* text : {&second, &first}) {
        EXPECT_EQ(
            UpdateFileAtomically(file, 8u << 20, [&](const std::string&) { return std::optional<std::string>(*text); }),
            ERROR_SUCCESS);
        EXPECT_TRUE(ReadHostFile(file) == *text);
    }
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(Windows() / ".large.reg.tmp"));
    const std::string held{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(held == first) << "a reader keeps the file it opened";
}

// Every version of a file is stamped later than the one it replaced, even
// when the clock has not moved past that one (a coarse clock, or a time ahead
// of it): a reader that kept the old stamp must see a new one although the
// new file has the same size and may get the old one's inode.
TEST_F(AtomicFile, EveryVersionIsStampedLaterThanTheOneItReplaced)
{
    const auto file = Windows() / "a.txt";
    const struct {
        const char* how;
        std::function<DWORD()> write;
    } writes[] = {
        {"replaced", [&] { return UpdateFileAtomically(file, 100, [](const std::string&) { return "same"; }); }},
        {"written at an offset",
         [&] {
             FileStamp written;
             return WriteDurablyAt(file, 0, "same", written);
         }},
    };
    for (const auto& w : writes) {
        WriteHostFile(file, "same");
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        const FileStamp before = FileStampOf(file);
        ASSERT_EQ(w.write(), ERROR_SUCCESS) << w.how;
        EXPECT_GT(FileStampOf(file).modifiedNs, before.modifiedNs) << w.how;
    }
}

// A writer's lock file is there only while a writer holds it: none stays
// after a change, after none or a refused one, after the file's deletion, or
// after a writer killed while holding it and the next write or deletion.
TEST_F(AtomicFile, NoLockFileOutlivesItsWriter)
{
    const auto file = Windows() / "a.txt";
    const auto update = [&](const char* text) {
        return UpdateFileAtomically(file, 3, [=](const std::string&) { return std::optional<std::string>(text); });
    };
    // A writer killed while it holds the lock leaves the lock file.
    const auto killedWriter = [&] {
        {
            // Kept until the child is killed.
            THeldByChild killed([&] { new FileWriterLock(file); });
        }
        EXPECT_EQ(CompanionsOf(file), std::vector<std::string>{".a.txt.lock"});
    };
    const auto deleteFile = [] { EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\a.txt")); };
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"a change", [&] { EXPECT_EQ(update("abc"), ERROR_SUCCESS); }},
        {"no change", [&] { UpdateFileAtomically(file, 3, [](const std::string&) { return std::nullopt; }); }},
        {"a refused change", [&] { EXPECT_EQ(update("toolong"), ERROR_NOT_ENOUGH_MEMORY); }},
        {"a lock held and let go", [&] { EXPECT_EQ(FileWriterLock(file).Error(), ERROR_SUCCESS); }},
        {"the file's deletion", deleteFile},
        {"a writer killed holding the lock, then the next",
         [&] {
             killedWriter();
             EXPECT_EQ(update("new"), ERROR_SUCCESS);
         }},
        {"a writer killed holding the lock, then the file's deletion",
         [&] {
             killedWriter();
             deleteFile();
         }},
        {"a writer killed holding the lock, then the folder's sweep",
         [&] {
             killedWriter();
             WriteHostFile(Windows() / ".a.txt.tmp", "half written");
             RemoveLeftWriterLocks(Windows());
         }},
        {"a lock held through the folder's sweep",
         [&] {
             const FileWriterLock held(file);
             RemoveLeftWriterLocks(Windows());
             EXPECT_EQ(CompanionsOf(file), std::vector<std::string>{".a.txt.lock"});
         }},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(CompanionsOf(file), std::vector<std::string>{}) << s.what;
    }
}

// Two writers and a deleter at once. No two ever change the file together,
// and a writer always finds what the last change left: the lines written
// since the last deletion, none that a finished deletion took away.
TEST_F(AtomicFile, WritersAndADeleterTakeTurns)
{
    const auto file = Windows() / "turns.txt";
    constexpr int WritesEach = 300;
    std::atomic<int> inside = 0;
    std::atomic<int> written = 0;     // the number of the last line written
    std::atomic<int> deletedUpTo = 0; // no line up to this one may be seen again
    const auto expectLeftByTheLastChange = [&](const std::string& text) {
        const std::vector<int> lines = LineNumbers(text);
        if (lines.empty())
            return;
        EXPECT_EQ(lines.back(), written.load()) << "the last write is there";
        EXPECT_GT(lines.front(), deletedUpTo.load()) << "no deleted line comes back";
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], lines[i - 1] + 1) << "no write is lost";
    };
    const auto writer = [&] {
        for (int i = 0; i < WritesEach; ++i)
            EXPECT_EQ(UpdateFileAtomically(file, 1 << 20,
                                           [&](const std::string& current) {
                                               EXPECT_EQ(++inside, 1) << "two writers at once";
                                               expectLeftByTheLastChange(current);
                                               const std::string next = current + std::to_string(++written) + "\n";
                                               --inside;
                                               return std::optional<std::string>(next);
                                           }),
                      ERROR_SUCCESS);
    };
    std::atomic<bool> writing = true;
    std::thread deleter([&] {
        while (writing) {
            const int before = written.load();
            if (DeleteFileA("C:\\WINDOWS\\turns.txt"))
                deletedUpTo = before;
            else
                EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread first(writer);
    std::thread second(writer);
    first.join();
    second.join();
    writing = false;
    deleter.join();
    std::string text;
    ReadWholeFile(file, 1 << 20, text);
    expectLeftByTheLastChange(text);
    EXPECT_EQ(CompanionsOf(file), std::vector<std::string>{});
}

} // namespace
