/*
 * Checks the emulated file-system calls against the host files under drive C. It covers delete,
 * move, delayed move, copy, folder creation and removal, attributes, the execute bit for programs,
 * temporary names, and short and full path names. SetUp builds a small tree of text files, one of
 * them read-only, plus a program and an empty folder. Each test checks both the call's result and
 * last error and what changed on the host. ExpectCalls runs a list of calls in order, so later
 * entries see what earlier ones did; handles from Hold stay open across such a list to make a file
 * count as in use.
 */
#include "tests/support/HeldByChild.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Reboot.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileOperations : public ::testing::Test {
protected:
    // Every test starts from this tree. readonly.txt is made read-only on the host, so delete,
    // copy and attribute calls see it that way.
    void SetUp() override
    {
        Write("WINDOWS/a.txt", "alpha");
        Write("WINDOWS/b.txt", "beta");
        Write("WINDOWS/readonly.txt", "fixed");
        chmod(Host("WINDOWS/readonly.txt").c_str(), 0444);
        fs::create_directories(Host("Program Files/Velmorin Player/Empty Folder"));
        Write("Program Files/Velmorin Player/Velmorin32.exe", "program");
    }

    // Maps a path below drive C to its host path, for checking results outside the emulated calls.
    std::string Host(const std::string& below) const { return (machine.DriveC() / below).string(); }
    void Write(const std::string& below, const std::string& text) const { std::ofstream(Host(below)) << text; }
    std::string Read(const std::string& below) const
    {
        std::ifstream in(Host(below));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Opens for reading with the given share mode. Whatever that share leaves out is what other
    // calls on the file are refused.
    static HANDLE Hold(const char* name, DWORD share)
    {
        return CreateFileA(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    }

    TTemporaryMachine machine;
};

struct TCall {
    const char* what;
    std::function<BOOL()> call;
    DWORD error; // 0: succeeds
};

// The last error is cleared to 0 before each call. A success is judged by the BOOL alone; the
// error is compared only when a failure is expected.
void ExpectCalls(const std::vector<TCall>& calls)
{
    for (const TCall& c : calls) {
        SetLastError(0);
        const BOOL result = c.call();
        EXPECT_EQ(result != FALSE, c.error == 0) << c.what;
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        }
    }
}

} // namespace

TEST_F(FileOperations, DeletingFiles)
{
    // b.txt is shared for reading and writing but not deleting, which is why the delete below
    // reports ERROR_SHARING_VIOLATION.
    const HANDLE busy = Hold("C:\\WINDOWS\\b.txt", FILE_SHARE_READ | FILE_SHARE_WRITE);
    // Names resolve without regard to case and accept forward slashes. The second delete of A.TXT
    // shows the first one really removed the file.
    ExpectCalls({
        {"missing file", [] { return DeleteFileA("C:\\WINDOWS\\none.txt"); }, ERROR_FILE_NOT_FOUND},
        {"missing folder", [] { return DeleteFileA("C:\\NONE\\none.txt"); }, ERROR_PATH_NOT_FOUND},
        {"read-only", [] { return DeleteFileA("C:\\WINDOWS\\READONLY.TXT"); }, ERROR_ACCESS_DENIED},
        {"folder", [] { return DeleteFileA("C:\\WINDOWS"); }, ERROR_ACCESS_DENIED},
        {"in use", [] { return DeleteFileA("C:\\WINDOWS\\B.TXT"); }, ERROR_SHARING_VIOLATION},
        {"empty name", [] { return DeleteFileA(""); }, ERROR_PATH_NOT_FOUND},
        {"existing", [] { return DeleteFileA("c:/windows/A.TXT"); }, 0},
        {"again", [] { return DeleteFileA("c:/windows/A.TXT"); }, ERROR_FILE_NOT_FOUND},
    });
    // The refused delete left the file in place.
    EXPECT_TRUE(fs::exists(Host("WINDOWS/b.txt")));
    CloseHandle(busy);
    EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\b.txt")) << "a closed handle lets it go";
}

TEST_F(FileOperations, AFileOpenInAnotherProcessIsInUseUntilItEnds)
{
    // The holding open shares only reading. Until Kill, both a delete and a write open from this
    // process are refused with ERROR_SHARING_VIOLATION.
    THeldByChild holder([] { Hold("C:\\WINDOWS\\a.txt", FILE_SHARE_READ); });
    EXPECT_FALSE(DeleteFileA("C:\\WINDOWS\\a.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(CreateFileA("C:\\WINDOWS\\a.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    holder.Kill();
    // With the holder killed, nothing keeps the file and the delete goes through.
    EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\a.txt"));
}

TEST_F(FileOperations, MovingFiles)
{
    // readonly.txt is held without FILE_SHARE_DELETE, so moving it away is a sharing violation.
    const HANDLE busy = Hold("C:\\WINDOWS\\readonly.txt", FILE_SHARE_READ);
    // Order matters here. "replace" moves a.txt's text over b.txt, then two case-only renames
    // leave the host name BETA.TXT holding "alpha", and the folder move takes its contents along.
    // An existing target needs MOVEFILE_REPLACE_EXISTING. A null target without the delay flag is
    // refused as an invalid parameter.
    ExpectCalls({
        {"target exists", [] { return MoveFileA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\B.TXT"); }, ERROR_ALREADY_EXISTS},
        {"source missing", [] { return MoveFileA("C:\\WINDOWS\\x.txt", "C:\\WINDOWS\\y.txt"); }, ERROR_FILE_NOT_FOUND},
        {"target folder missing", [] { return MoveFileA("C:\\WINDOWS\\a.txt", "C:\\NONE\\a.txt"); },
         ERROR_PATH_NOT_FOUND},
        {"source in use", [] { return MoveFileA("C:\\WINDOWS\\readonly.txt", "C:\\r.txt"); }, ERROR_SHARING_VIOLATION},
        {"target in use",
         [] { return MoveFileExA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\readonly.txt", MOVEFILE_REPLACE_EXISTING); },
         ERROR_ACCESS_DENIED},
        {"no target", [] { return MoveFileExA("C:\\WINDOWS\\a.txt", nullptr, 0); }, ERROR_INVALID_PARAMETER},
        {"replace", [] { return MoveFileExA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\B.TXT", MOVEFILE_REPLACE_EXISTING); }, 0},
        {"case only", [] { return MoveFileA("C:\\WINDOWS\\b.txt", "C:\\WINDOWS\\Beta.TXT"); }, 0},
        {"case only again", [] { return MoveFileA("C:\\WINDOWS\\beta.txt", "C:\\WINDOWS\\BETA.TXT"); }, 0},
        {"folder", [] { return MoveFileA("C:\\Program Files\\Velmorin Player", "C:\\Player"); }, 0},
    });
    CloseHandle(busy);
    // Both a.txt and b.txt are gone, and the replaced file holds a.txt's text under the last case
    // spelling.
    EXPECT_FALSE(fs::exists(Host("WINDOWS/a.txt")));
    EXPECT_EQ(Read("WINDOWS/BETA.TXT"), "alpha");
    EXPECT_FALSE(fs::exists(Host("WINDOWS/b.txt")));
    EXPECT_TRUE(fs::exists(Host("Player/Velmorin32.exe")));
}

TEST_F(FileOperations, DelayedMovesWaitForTheReboot)
{
    // Relative names below resolve against this folder and are recorded as full paths.
    SetCurrentDir("C:\\WINDOWS");
    // With the delay flag nothing moves now: sources need not exist (old.dll never did), a.txt
    // keeps its text, and each request is recorded in call order.
    EXPECT_TRUE(MoveFileExA("a.txt", "C:\\Windows\\b.txt", MOVEFILE_DELAY_UNTIL_REBOOT));
    // A null target is recorded as an empty string, which asks for a delete at reboot.
    EXPECT_TRUE(MoveFileExA("C:\\WINDOWS\\old.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(MoveFileExA("a.txt", "b.txt", MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
    // Copying cannot be delayed, so this combination is refused and nothing is recorded; the
    // expected list has three entries.
    EXPECT_FALSE(MoveFileExA("a.txt", "b.txt", MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Read("WINDOWS/a.txt"), "alpha");
    // A target given as a full name keeps its own case (C:\Windows\b.txt), while a relative one
    // takes the current folder's spelling. The last field records MOVEFILE_REPLACE_EXISTING.
    const std::vector<TPendingMove> expected = {
        {"C:\\WINDOWS\\a.txt", "C:\\Windows\\b.txt", false},
        {"C:\\WINDOWS\\old.dll", "", false},
        {"C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\b.txt", true},
    };
    EXPECT_EQ(PendingWork().moves, expected);
}

TEST_F(FileOperations, CopyingFiles)
{
    // b.txt is held even with every share mode, yet copying over it is still refused as in use.
    const HANDLE busy = Hold("C:\\WINDOWS\\b.txt", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    // With fail-if-exists, an existing target gives ERROR_FILE_EXISTS ahead of its read-only
    // state; without it, the read-only target is refused. A copy onto the same file under another
    // case is a sharing violation.
    ExpectCalls({
        {"fail if exists", [] { return CopyFileA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\readonly.txt", TRUE); },
         ERROR_FILE_EXISTS},
        {"read-only target", [] { return CopyFileA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\readonly.txt", FALSE); },
         ERROR_ACCESS_DENIED},
        {"source missing", [] { return CopyFileA("C:\\WINDOWS\\x.txt", "C:\\WINDOWS\\y.txt", FALSE); },
         ERROR_FILE_NOT_FOUND},
        {"target in use", [] { return CopyFileA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\b.txt", FALSE); },
         ERROR_SHARING_VIOLATION},
        {"onto itself", [] { return CopyFileA("C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\A.TXT", FALSE); },
         ERROR_SHARING_VIOLATION},
        {"new", [] { return CopyFileA("C:\\WINDOWS\\readonly.txt", "C:\\copy.txt", TRUE); }, 0},
    });
    CloseHandle(busy);
    EXPECT_EQ(Read("WINDOWS/a.txt"), "alpha");
    EXPECT_EQ(Read("WINDOWS/b.txt"), "beta");
    EXPECT_EQ(Read("copy.txt"), "fixed");
    // The copy keeps the source's read-only attribute and also carries the archive bit.
    EXPECT_EQ(GetFileAttributesA("C:\\copy.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    // File times count in steps of 100 ns.
    const auto drift = fs::last_write_time(Host("WINDOWS/readonly.txt")) - fs::last_write_time(Host("copy.txt"));
    // Source time minus copy time lies in [0, 100 ns), so the copy's time is the source's cut down
    // to a whole step.
    EXPECT_GE(drift.count(), 0);
    EXPECT_LT(drift, std::chrono::nanoseconds(100));
}

TEST_F(FileOperations, FoldersAndAttributes)
{
    // The calls run in order. Fonts exists before the second create. Removing the program's folder
    // fails while it still holds a file, and the empty folder is then removed through its short
    // names. SetFileAttributesA makes a.txt read-only and clears that from readonly.txt, which the
    // table below reads back.
    ExpectCalls({
        {"create", [] { return CreateDirectoryA("C:\\WINDOWS\\Fonts", nullptr); }, 0},
        {"create again", [] { return CreateDirectoryA("C:\\windows\\FONTS", nullptr); }, ERROR_ALREADY_EXISTS},
        {"no parent", [] { return CreateDirectoryA("C:\\A\\B", nullptr); }, ERROR_PATH_NOT_FOUND},
        {"remove full", [] { return RemoveDirectoryA("C:\\Program Files\\Velmorin Player"); }, ERROR_DIR_NOT_EMPTY},
        {"remove a file", [] { return RemoveDirectoryA("C:\\WINDOWS\\a.txt"); }, ERROR_DIRECTORY},
        {"remove missing", [] { return RemoveDirectoryA("C:\\WINDOWS\\none"); }, ERROR_FILE_NOT_FOUND},
        {"remove empty", [] { return RemoveDirectoryA("C:\\PROGRA~1\\VELMOR~1\\EMPTYF~1"); }, 0},
        {"read-only", [] { return SetFileAttributesA("C:\\WINDOWS\\a.txt", FILE_ATTRIBUTE_READONLY); }, 0},
        {"writable", [] { return SetFileAttributesA("C:\\WINDOWS\\readonly.txt", FILE_ATTRIBUTE_NORMAL); }, 0},
        {"set missing", [] { return SetFileAttributesA("C:\\none", FILE_ATTRIBUTE_NORMAL); }, ERROR_FILE_NOT_FOUND},
    });
    // Files report FILE_ATTRIBUTE_ARCHIVE, plus READONLY when set; folders and the root report
    // only FILE_ATTRIBUTE_DIRECTORY. A failed lookup returns INVALID_FILE_ATTRIBUTES, and the last
    // error tells apart a missing file, a missing folder, a drive that is not ready (D:) and an
    // unknown drive (Q:).
    const struct {
        const char* name;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {"C:\\WINDOWS\\a.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
        {"C:\\WINDOWS\\readonly.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
        {"C:\\WINDOWS\\FONTS", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"C:\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"C:\\WINDOWS\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {"C:\\none\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {"D:\\", INVALID_FILE_ATTRIBUTES, ERROR_NOT_READY},
        {"Q:\\", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileAttributesA(c.name), c.attributes) << c.name;
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    // The removal through short names reached the real host folder.
    EXPECT_FALSE(fs::exists(Host("Program Files/Velmorin Player/Empty Folder")));
}

TEST_F(FileOperations, AProgramIsMadeRunnableForWhoeverMayReadIt)
{
    // Execute is added for each of owner, group and others that may read. 0644 gains 0111 to give
    // 0755, 0600 gains only the owner's 0100, and 0755 is left as it is.
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0644, 0755}, {0600, 0700}, {0444, 0555}, {0755, 0755}};
    const std::string program = "Program Files/Velmorin Player/Velmorin32.exe";
    for (const auto& c : cases) {
        chmod(Host(program).c_str(), c.before);
        EXPECT_TRUE(MakeProgramRunnable("C:\\Program Files\\Velmorin Player\\Velmorin32.exe"));
        EXPECT_EQ(fs::status(Host(program)).permissions(), static_cast<fs::perms>(c.after)) << std::oct << c.before;
    }
    // A missing program fails with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(MakeProgramRunnable("C:\\none.exe"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOperations, TemporaryFileNames)
{
    char first[MAX_PATH];
    char second[MAX_PATH];
    // With unique 0, the call picks a number, creates the file and returns the number. Only the
    // first three letters of the prefix are used, and a trailing backslash on the folder makes no
    // difference.
    const UINT one = GetTempFileNameA("C:\\WINDOWS\\TEMP", "VLNx", 0, first);
    const UINT two = GetTempFileNameA("C:\\WINDOWS\\TEMP\\", "VLN", 0, second);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(std::string(first), std::string(second));
    char expected[MAX_PATH];
    // The name is the folder, the prefix, the number in upper-case hex and ".TMP".
    std::snprintf(expected, sizeof expected, "C:\\WINDOWS\\TEMP\\VLN%X.TMP", one);
    EXPECT_STREQ(first, expected);
    EXPECT_TRUE(fs::is_regular_file(HostPathOf(first)));
    EXPECT_TRUE(fs::is_regular_file(HostPathOf(second)));

    // A nonzero number is returned as given and only forms the name: 0x1A2B gives "bat1A2B.TMP",
    // the prefix keeps its case, and no file is made.
    EXPECT_EQ(GetTempFileNameA("C:\\WINDOWS\\TEMP", "bat", 0x1A2B, first), 0x1A2Bu);
    EXPECT_STREQ(first, "C:\\WINDOWS\\TEMP\\bat1A2B.TMP");
    EXPECT_FALSE(fs::exists(HostPathOf(first))) << "a given number makes only the name";
    // An empty prefix leaves just the hex digits.
    EXPECT_EQ(GetTempFileNameA("C:\\WINDOWS\\TEMP", "", 0xF, first), 0xFu);
    EXPECT_STREQ(first, "C:\\WINDOWS\\TEMP\\F.TMP");

    // A folder that does not exist fails with ERROR_DIRECTORY rather than a path error.
    EXPECT_EQ(GetTempFileNameA("C:\\NOWHERE", "VLN", 0, first), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // "C:\" plus 250 letters is 253 characters, and adding "\VLN1.TMP" makes 262, more than
    // MAX_PATH holds. The call therefore returns 0 even with a given number.
    EXPECT_EQ(GetTempFileNameA(std::string(250, 'a').insert(0, "C:\\").c_str(), "VLN", 1, first), 0u);
}

TEST_F(FileOperations, ShortAndFullPathNames)
{
    // Relative names below resolve against this folder.
    SetCurrentDir("C:\\Program Files");
    char buffer[MAX_PATH];
    // Long components shrink to short forms such as PROGRA~1, relative names are found without
    // regard to case, and names already in short form, like the root, come back as given.
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"C:\\Program Files\\Velmorin Player\\Velmorin32.exe", "C:\\PROGRA~1\\VELMOR~1\\VELMOR~1.EXE"},
        {"velmorin player\\VELMORIN32.EXE", "C:\\PROGRA~1\\VELMOR~1\\VELMOR~1.EXE"},
        {"C:\\WINDOWS\\a.txt", "C:\\WINDOWS\\a.txt"},
        {"C:\\", "C:\\"},
    };
    for (const auto& c : cases) {
        const auto length = static_cast<DWORD>(std::strlen(c.shortName));
        // A buffer of exactly the name's length has no room for the terminator, so the call
        // returns the size needed, length + 1. With room, it returns the length without the
        // terminator.
        EXPECT_EQ(GetShortPathNameA(c.name, buffer, length), length + 1) << c.name;
        EXPECT_EQ(GetShortPathNameA(c.name, buffer, sizeof buffer), length) << c.name;
        EXPECT_STREQ(buffer, c.shortName);
    }
    // The lookup needs the file to exist, and it tells a missing file from a missing folder.
    EXPECT_EQ(GetShortPathNameA("C:\\WINDOWS\\none.txt", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetShortPathNameA("C:\\none\\none.txt", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    char* filePart = nullptr;
    EXPECT_EQ(GetFullPathNameA("..\\WINDOWS\\.\\new.ini", sizeof buffer, buffer, &filePart), 18u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\new.ini");
    EXPECT_STREQ(filePart, "new.ini");
    // A bare drive becomes its root "D:\", three characters. A buffer of 3 has no room for the
    // terminator, so the call returns 4; with 4 it returns 3. A root has no file part, so filePart
    // comes back null.
    EXPECT_EQ(GetFullPathNameA("D:", 3, buffer, &filePart), 4u);
    EXPECT_EQ(GetFullPathNameA("D:", 4, buffer, &filePart), 3u);
    EXPECT_STREQ(buffer, "D:\\");
    EXPECT_EQ(filePart, nullptr);
    // An empty name is refused with ERROR_INVALID_NAME.
    EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}
