/*
 * Tests FindFirst, FindNext and FindClose on a folder holding dated files, a read-only file, a
 * dot-file, a file with a non-ASCII name and several folders. Names collects every result in
 * order, so each case checks both the filter and the order. The expected lists put "." and ".."
 * first and the rest in case-insensitive order, and the non-ASCII name comes back with different
 * bytes from those written on the host.
 */
#include "platform/rtl/FindFiles.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/HostPath.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Odd seconds on purpose, so the record's Time must equal the DOS-rounded DateTimeToFileDate value
// rather than the raw time.
const TDateTime kWritten = EncodeDate(1997, 3, 14) + EncodeTime(9, 26, 53, 0);

class FindFilesTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // Must run first so Host() names the new folder before anything is written there.
        TempFolderTest::SetUp();
        for (const char* name : {"b.txt", "A.TXT", "noext", ".hidden", "readonly.dat", "caf\xC3\xA9.mp3"})
            Write(name, "12345");
        // Leaves no write permission for anyone, which FindFirst reports as faReadOnly.
        fs::permissions(Host() / "readonly.dat", fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(Host() / "Sub");
        fs::create_directory(Host() / ".git");
        fs::create_directory(Host() / "empty");
    }

    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream(Host() / name, std::ios::binary) << content;
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(DateTimeToUnixTime(kWritten)), 0}};
        // The utimensat result is not checked here, unlike in the file-routine tests.
        utimensat(AT_FDCWD, (Host() / name).c_str(), times, 0);
    }

    // Every name FindFirst and FindNext give, in order.
    static std::vector<std::string> Names(const std::string& path, int32_t attr)
    {
        std::vector<std::string> names;
        TSearchRec found;
        // FindClose runs even when FindFirst found nothing.
        for (int32_t result = FindFirst(path, attr, found); result == 0; result = FindNext(found))
            names.push_back(found.Name);
        FindClose(found);
        return names;
    }
};

TEST_F(FindFilesTest, ListsByWildcardAndAttributes)
{
    using Names_ = std::vector<std::string>;
    // Attribute 0 lists only plain files; faDirectory adds folders and the dots, faHidden adds
    // dot-named files, and ".git" appears only with faAnyFile. Read-only and archive bits never
    // exclude a file: attr 0 still lists readonly.dat. An empty wildcard finds nothing.
    const struct {
        std::string wildcard;
        int32_t attr;
        Names_ names;
    } cases[] = {
        {"*.*",
         faAnyFile,
         {".", "..", ".git", ".hidden", "A.TXT", "b.txt", "caf\xE9.mp3", "empty", "noext", "readonly.dat", "Sub"}},
        {"*.*", 0, {"A.TXT", "b.txt", "caf\xE9.mp3", "noext", "readonly.dat"}},
        {"*", faDirectory, {".", "..", "A.TXT", "b.txt", "caf\xE9.mp3", "empty", "noext", "readonly.dat", "Sub"}},
        {"*", faHidden, {".hidden", "A.TXT", "b.txt", "caf\xE9.mp3", "noext", "readonly.dat"}},
        {"*", faReadOnly | faArchive, {"A.TXT", "b.txt", "caf\xE9.mp3", "noext", "readonly.dat"}},
        {"*.txt", faAnyFile, {"A.TXT", "b.txt"}},
        {"*.", faAnyFile, {".", "..", "empty", "noext", "Sub"}},
        {"s*", faDirectory, {"Sub"}},
        {"s*", 0, {}},
        {"CAF\xC9.*", 0, {"caf\xE9.mp3"}},
        {"?.txt", 0, {"A.TXT", "b.txt"}},
        {"", faAnyFile, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(Win(c.wildcard), c.attr), c.names) << c.wildcard << " with " << c.attr;
}

TEST_F(FindFilesTest, FillsTheSearchRecord)
{
    const struct {
        std::string name;
        int32_t attr;
        int64_t size;
    } cases[] = {
        {"b.txt", faArchive, 5},
        {".hidden", faArchive | faHidden, 5},
        {"readonly.dat", faArchive | faReadOnly, 5},
        {"Sub", faDirectory, 0},
    };
    for (const auto& c : cases) {
        TSearchRec found;
        ASSERT_EQ(FindFirst(Win(c.name), faAnyFile, found), 0) << c.name;
        EXPECT_EQ(found.Name, c.name);
        EXPECT_EQ(found.Attr, c.attr) << c.name;
        EXPECT_EQ(found.Size, c.size) << c.name;
        // Folder times are skipped because only files had their times set.
        if (c.attr != faDirectory) {
            EXPECT_EQ(found.Time, DateTimeToFileDate(kWritten)) << c.name;
        }
        FindClose(found);
    }
}

TEST_F(FindFilesTest, AnEmptyFolderHoldsOnlyItsDots)
{
    EXPECT_EQ(Names(Win("empty\\*.*"), faAnyFile), (std::vector<std::string>{".", ".."}));
    TSearchRec found;
    // Only the dots exist, so asking for files alone returns 2, as does a pattern ending in a
    // backslash.
    EXPECT_EQ(FindFirst(Win("empty\\*.*"), faArchive, found), 2);
    EXPECT_EQ(FindFirst(Win("empty\\"), faAnyFile, found), 2);
}

TEST_F(FindFilesTest, ErrorCodes)
{
    TSearchRec found;
    // 2 when nothing matches, 3 when the folder part is missing or is a file; FindNext on a record
    // that never opened returns 6.
    EXPECT_EQ(FindFirst(Win("*.none"), faAnyFile, found), 2);
    EXPECT_EQ(FindFirst(Win("missing\\*.*"), faAnyFile, found), 3);
    EXPECT_EQ(FindFirst(Win("b.txt\\*.*"), faAnyFile, found), 3);
    EXPECT_EQ(FindNext(found), 6);

    ASSERT_EQ(FindFirst(Win("*.txt"), 0, found), 0);
    EXPECT_EQ(FindNext(found), 0);
    // After the two matches FindNext keeps returning 18, and 6 once the record is closed.
    EXPECT_EQ(FindNext(found), 18);
    EXPECT_EQ(FindNext(found), 18);
    FindClose(found);
    EXPECT_EQ(FindNext(found), 6);
}

TEST_F(FindFilesTest, RelativePathsAndRoots)
{
    ASSERT_TRUE(SetCurrentDir(Win("Sub")));
    EXPECT_EQ(Names("..\\*.txt", 0), (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(Names("..\\em*", faDirectory), (std::vector<std::string>{"empty"}));
    ASSERT_TRUE(SetCurrentDir(Win()));
    EXPECT_EQ(Names("Sub\\..\\n*", 0), (std::vector<std::string>{"noext"}));

    // "\\" resolves to the root of the current drive, where no dot entries are listed.
    const std::vector<std::string> atRoot = Names("\\*", faDirectory);
    EXPECT_FALSE(atRoot.empty());
    for (const std::string& name : atRoot)
        EXPECT_TRUE(name != "." && name != "..") << name;
}

} // namespace
