#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/LastError.h"
#include "tests/support/TemporaryWindows.h"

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
    EXPECT_EQ(UpdateFileAtomically(file, 3, [&](const std::string& current) {
                  asked = true;
                  return std::optional<std::string>(current);
              }),
              ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(asked) << "a file that can't be read whole is never rewritten";
    EXPECT_EQ(ReadHostFile(file), "toolong");

    EXPECT_EQ(UpdateFileAtomically(DriveC() / "missing" / "a.txt", 3, append), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(UpdateFileAtomically("", 3, append), ERROR_PATH_NOT_FOUND);
}

} // namespace
