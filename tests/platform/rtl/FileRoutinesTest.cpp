/*
 * Exercises the file and folder routines on a real temporary folder. The fixture supplies Host()
 * for the folder's host path and Win() for its Windows-style name; tests create files with host
 * calls and query them through the Windows-name routines, so each check crosses the path mapping.
 * Relative-name cases depend on SetCurrentDir having moved first, and write times are set directly
 * with utimensat so FileAge can be compared with known DOS dates.
 */
#include "platform/rtl/FileRoutines.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

class FileRoutinesTest : public TempFolderTest {
protected:
    // Binary mode keeps bytes unchanged for Read; the stream is a temporary, so it is flushed and
    // closed before the next statement runs.
    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream(Host() / name, std::ios::binary) << content;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(Host() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Changes only the modification time: the first timespec uses UTIME_OMIT to keep the access
    // time, the second takes whole seconds from DateTimeToUnixTime. ASSERT_EQ inside this void
    // helper returns from the helper only, not from the calling test.
    void SetWriteTime(const std::string& name, TDateTime when)
    {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(DateTimeToUnixTime(when)), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (Host() / name).c_str(), times, 0), 0);
    }
};

TEST_F(FileRoutinesTest, TellsFilesFromFolders)
{
    Write("file.txt", "x");
    Write("*.txt", "literal star");
    fs::create_directory(Host() / "folder");
    // A file literally named "*.txt" is found while "?ile.txt" is not, so neither routine expands
    // wildcards; "folder\\" is still a folder but "file.txt\\" is neither.
    const struct {
        std::string name;
        bool file, folder;
    } cases[] = {
        {Win("file.txt"), true, false},
        {Win("folder"), false, true},
        {Win("folder\\"), false, true},
        {Win("missing"), false, false},
        {Win("missing\\file.txt"), false, false},
        {Win("file.txt\\"), false, false},
        {Win("*.txt"), true, false},
        {Win("?ile.txt"), false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.name), c.file) << c.name;
        EXPECT_EQ(DirectoryExists(c.name), c.folder) << c.name;
    }
}

TEST_F(FileRoutinesTest, RelativeNamesStartAtTheCurrentFolder)
{
    Write("file.txt", "x");
    fs::create_directory(Host() / "sub");
    // From here "..\\file.txt" reaches the file one level up and CreateDir("made") lands inside
    // sub.
    ASSERT_TRUE(SetCurrentDir(Win("sub")));
    EXPECT_TRUE(FileExists("..\\file.txt"));
    EXPECT_FALSE(FileExists("file.txt"));
    EXPECT_TRUE(CreateDir("made"));
    EXPECT_TRUE(fs::is_directory(Host() / "sub" / "made"));
}

TEST_F(FileRoutinesTest, CreatesAndRemovesOneFolder)
{
    Write("file", "x");
    fs::create_directories(Host() / "full" / "inside");
    EXPECT_TRUE(CreateDir(Win("new")));
    EXPECT_TRUE(DirectoryExists(Win("new")));
    // CreateDir makes one level only: it fails if the name exists, if the parent is missing, or if
    // a file holds the name.
    EXPECT_FALSE(CreateDir(Win("new")));
    EXPECT_FALSE(CreateDir(Win("missing\\new")));
    EXPECT_FALSE(CreateDir(Win("file")));

    EXPECT_TRUE(RemoveDir(Win("new\\")));
    EXPECT_FALSE(DirectoryExists(Win("new")));
    EXPECT_FALSE(RemoveDir(Win("new")));
    // RemoveDir refuses a non-empty folder and a file; the next two checks confirm neither was
    // touched.
    EXPECT_FALSE(RemoveDir(Win("full")));
    EXPECT_FALSE(RemoveDir(Win("file")));
    EXPECT_TRUE(fs::exists(Host() / "full" / "inside"));
    EXPECT_EQ(Read("file"), "x");
}

TEST_F(FileRoutinesTest, ForceDirectoriesMakesEveryMissingParent)
{
    Write("file", "x");
    fs::create_directory(Host() / "sub");
    ASSERT_TRUE(SetCurrentDir(Win("sub")));
    // Each row's host path must exist exactly when ForceDirectories reports success; a file
    // anywhere on the way makes it fail. "Z:\\" maps to the host root "/", which exists, so it
    // succeeds. An empty name throws instead of returning false.
    const struct {
        std::string dir;
        bool made;
        fs::path expected;
    } cases[] = {
        {Win("a\\b\\c\\"), true, Host() / "a" / "b" / "c"},
        {Win("a\\b"), true, Host() / "a" / "b"},
        {"ab", true, Host() / "sub" / "ab"},
        {"..\\x\\.\\y", true, Host() / "x" / "y"},
        {Win("file\\below"), false, Host() / "file" / "below"},
        {Win("file"), false, Host() / "file"},
        {"Z:\\", true, "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForceDirectories(c.dir), c.made) << c.dir;
        EXPECT_EQ(fs::is_directory(c.expected), c.made) << c.dir;
    }
    EXPECT_THROW(ForceDirectories(""), Exception);
}

TEST_F(FileRoutinesTest, DeleteFileDeletesFilesOnly)
{
    Write("file", "x");
    fs::create_directory(Host() / "folder");
    EXPECT_TRUE(DeleteFile(Win("file")));
    EXPECT_FALSE(fs::exists(Host() / "file"));
    EXPECT_FALSE(DeleteFile(Win("file")));
    EXPECT_FALSE(DeleteFile(Win("folder")));
    EXPECT_TRUE(fs::is_directory(Host() / "folder"));
}

// An existing file or folder as target fails and leaves both contents intact. A file can move into
// a subfolder, a folder can be renamed, and renaming a name to itself succeeds without change.
TEST_F(FileRoutinesTest, RenameFileNeverReplacesAFile)
{
    Write("old", "old content");
    Write("taken", "taken content");
    fs::create_directories(Host() / "dir" / "inner");
    EXPECT_FALSE(RenameFile(Win("old"), Win("taken")));
    EXPECT_EQ(Read("old"), "old content");
    EXPECT_EQ(Read("taken"), "taken content");
    EXPECT_FALSE(RenameFile(Win("old"), Win("dir")));
    EXPECT_FALSE(RenameFile(Win("missing"), Win("new")));

    EXPECT_TRUE(RenameFile(Win("old"), Win("dir\\moved")));
    EXPECT_EQ(Read("dir/moved"), "old content");
    EXPECT_FALSE(fs::exists(Host() / "old"));
    EXPECT_TRUE(RenameFile(Win("dir"), Win("renamed")));
    EXPECT_TRUE(fs::is_directory(Host() / "renamed" / "inner"));
    EXPECT_TRUE(RenameFile(Win("taken"), Win("taken")));
    EXPECT_EQ(Read("taken"), "taken content");
}

// DOS dates store seconds in two-second steps, so a write at 16:30:15 reads back as 16:30:14. A
// 1970 time lies before the DOS range and reads back as 1980-01-01. Missing names and folders give
// -1.
TEST_F(FileRoutinesTest, FileAgeIsTheDosDateOfTheLastWrite)
{
    Write("dated", "x");
    Write("old", "x");
    fs::create_directory(Host() / "folder");
    const TDateTime when = EncodeDate(1998, 8, 7) + EncodeTime(16, 30, 15, 0);
    SetWriteTime("dated", when);
    SetWriteTime("old", EncodeDate(1970, 6, 1));
    EXPECT_EQ(FileAge(Win("dated")), DateTimeToFileDate(when));
    EXPECT_DOUBLE_EQ(FileDateToDateTime(FileAge(Win("dated"))), EncodeDate(1998, 8, 7) + EncodeTime(16, 30, 14, 0));
    EXPECT_EQ(FileAge(Win("old")), DateTimeToFileDate(EncodeDate(1980, 1, 1)));
    EXPECT_EQ(FileAge(Win("missing")), -1);
    EXPECT_EQ(FileAge(Win("folder")), -1);
}

// Works through a POSIX descriptor opened directly. Setting date 0 returns 87 and keeps the stored
// date; after close, reading gives -1 and setting returns 6.
TEST_F(FileRoutinesTest, FileDatesThroughAHandle)
{
    Write("file", "x");
    const int fd = open((Host() / "file").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const int32_t age = DateTimeToFileDate(EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0));
    EXPECT_EQ(FileSetDate(fd, age), 0);
    EXPECT_EQ(FileGetDate(fd), age);
    EXPECT_EQ(FileAge(Win("file")), age);
    EXPECT_EQ(FileSetDate(fd, 0), 87);
    EXPECT_EQ(FileGetDate(fd), age);
    close(fd);
    EXPECT_EQ(FileGetDate(fd), -1);
    EXPECT_EQ(FileSetDate(fd, age), 6);
}

// A name present in the current folder comes back as given ("here.exe"); otherwise the
// semicolon-separated folders are tried in order. Empty entries, missing folders and a trailing
// backslash do not stop the walk, and a folder called app.exe in "three" is not a match.
TEST_F(FileRoutinesTest, FileSearchWalksThePathList)
{
    fs::create_directories(Host() / "one");
    fs::create_directories(Host() / "two");
    fs::create_directories(Host() / "three" / "app.exe");
    Write("two/app.exe", "x");
    Write("one/other.exe", "x");
    Write("here.exe", "x");
    ASSERT_TRUE(SetCurrentDir(Win()));
    const std::string one = Win("one"), two = Win("two"), three = Win("three");
    const struct {
        std::string name, dirList, found;
    } cases[] = {
        {"app.exe", one + ";" + two, two + "\\app.exe"},
        {"app.exe", ";;" + Win("missing") + ";" + two + "\\;", two + "\\app.exe"},
        {"app.exe", three + ";" + two, two + "\\app.exe"},
        {"app.exe", one, ""},
        {"app.exe", "", ""},
        {"here.exe", one + ";" + two, "here.exe"},
        {"other.exe", one, one + "\\other.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSearch(c.name, c.dirList), c.found) << c.name << " in " << c.dirList;
}

} // namespace
