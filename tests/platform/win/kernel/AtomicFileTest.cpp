#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/LastError.h"
#include "tests/support/TemporaryWindows.h"

#include <fstream>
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

} // namespace
