#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/LastError.h"
#include "tests/support/TemporaryWindows.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using AtomicFile = TemporaryWindows;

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

} // namespace
