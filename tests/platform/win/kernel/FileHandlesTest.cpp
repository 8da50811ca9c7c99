/*
 * Drives the emulated CreateFileA and the handle calls on one host file. It checks which
 * dispositions, access rights and share modes open the file, and what last error each outcome
 * leaves. It also checks that reads, writes, seeks, sizes and times reach the file under the
 * temporary drive C. The host name is written in one case and opened as C:\windows\existing.TXT,
 * so every open also checks that names resolve without regard to case. Handles are closed inside
 * each test, and later opens in the same test rely on that.
 */
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/LastError.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileHandles : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from the same ten bytes "0123456789".
    void SetUp() override { std::ofstream(machine.DriveC() / "WINDOWS/Existing.txt") << "0123456789"; }

    // Opens with no security attributes and no template. The disposition defaults to
    // OPEN_EXISTING, so most cases only choose access and share.
    static HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
    {
        return CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, 0);
    }

    // A fresh instance per test, since gtest builds a new fixture for each test; DriveC() gives
    // the host folder that stands for C:.
    TTemporaryMachine machine;
};

// Differs in case from the host name in both the folder and the file part.
constexpr const char* kExisting = "C:\\windows\\existing.TXT";
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
// Shares every mode, so a handle opened with it never blocks a later open because of its own
// share.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

TEST_F(FileHandles, DispositionsAndTheirErrors)
{
    // Makes the host file read-only, so every request for write access on it is refused with
    // ERROR_ACCESS_DENIED while reads still open.
    chmod((machine.DriveC() / "WINDOWS/Existing.txt").c_str(), 0444);
    // Cases run in order, and the last two touch the same file: CREATE_NEW makes new.txt, then
    // CREATE_ALWAYS on NEW.TXT finds it under the other case and reports that it already existed.
    const struct {
        const char* name;
        DWORD access;
        DWORD disposition;
        // Kept apart from the error because OPEN_ALWAYS and CREATE_ALWAYS succeed yet still report
        // ERROR_ALREADY_EXISTS.
        bool opens;
        DWORD error;
    } cases[] = {
        {kExisting, GENERIC_READ, OPEN_EXISTING, true, ERROR_SUCCESS},
        {kExisting, GENERIC_READ, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {kExisting, GENERIC_READ, CREATE_NEW, false, ERROR_FILE_EXISTS},
        {kExisting, GENERIC_WRITE, OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {kExisting, GENERIC_WRITE, CREATE_ALWAYS, false, ERROR_ACCESS_DENIED},
        {kExisting, GENERIC_READ, TRUNCATE_EXISTING, false, ERROR_INVALID_PARAMETER},
        {kExisting, GENERIC_READ, 0, false, ERROR_INVALID_PARAMETER},
        {"C:\\WINDOWS\\missing.txt", GENERIC_READ, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"C:\\WINDOWS\\missing.txt", GENERIC_WRITE, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"C:\\NoFolder\\new.txt", GENERIC_WRITE, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS", GENERIC_READ, OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {"C:\\WINDOWS\\a*.txt", GENERIC_WRITE, CREATE_ALWAYS, false, ERROR_INVALID_NAME},
        {"D:\\TRACK01.CDA", GENERIC_READ, OPEN_EXISTING, false, ERROR_NOT_READY},
        {"Q:\\FILE.TXT", GENERIC_READ, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS\\new.txt", GENERIC_WRITE, CREATE_NEW, true, ERROR_SUCCESS},
        {"C:\\WINDOWS\\NEW.TXT", GENERIC_WRITE, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
    };
    for (const auto& c : cases) {
        // Seeds a value no call sets, so a successful open is seen to write ERROR_SUCCESS rather
        // than leave the old error.
        SetLastError(12345);
        const HANDLE file = Open(c.name, c.access, kShareAll, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name << " " << c.disposition;
        EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.disposition;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
    }
    // The CREATE_ALWAYS on NEW.TXT reused the host file made as new.txt, instead of adding a
    // second file whose name differs only in case.
    EXPECT_TRUE(fs::exists(machine.DriveC() / "WINDOWS/new.txt"));
    EXPECT_FALSE(fs::exists(machine.DriveC() / "WINDOWS/NEW.TXT"));
}

TEST_F(FileHandles, ReadWriteSeekAndSize)
{
    // Share 0 keeps this handle exclusive for the whole test.
    const HANDLE file = Open(kExisting, kReadWrite, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    DWORD done = 0;
    // Trace: this read moves the position from 0 to 4, -2 from the current position gives 2, "ab"
    // overwrites bytes 2 and 3, the end is at 10, and "XY" grows the file to 12. The final read
    // from 0 therefore returns "01ab456789XY".
    ASSERT_TRUE(ReadFile(file, buffer, 4, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "0123");
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 2u);
    ASSERT_TRUE(WriteFile(file, "ab", 2, &done, nullptr));
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 10u);
    ASSERT_TRUE(WriteFile(file, "XY", 2, &done, nullptr));
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "reading at the end gives nothing and succeeds";

    // A negative absolute target fails with INVALID_SET_FILE_POINTER and ERROR_NEGATIVE_SEEK.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // With high = 1 and low 0, the target is 2^32 bytes in, past the end. The call still succeeds,
    // returns low word 0, leaves 1 in high and clears the last error. The cleared error is how a
    // caller passing a high word tells a real result from INVALID_SET_FILE_POINTER.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(high, 1) << "4 GB in: the position is kept";
    // Goes back to the start through the same high-word path, so the size check and the read below
    // begin at 0.
    high = 0;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);

    // Seeded with 7 to show that GetFileSize overwrites the high word with 0 for a 12-byte file.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 12u);
    EXPECT_EQ(sizeHigh, 0u);
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "01ab456789XY");
    EXPECT_TRUE(CloseHandle(file));

    // Every call here runs on the handle already closed above. A braced list evaluates its items
    // left to right, so GetFileSize runs last and its error is the one checked after the loop.
    const struct {
        const char* what;
        BOOL result;
    } closed[] = {
        {"read", ReadFile(file, buffer, 1, &done, nullptr)},
        {"write", WriteFile(file, "a", 1, &done, nullptr)},
        {"close", CloseHandle(file)},
        {"size", GetFileSize(file, nullptr) != INVALID_FILE_SIZE},
    };
    for (const auto& c : closed) {
        EXPECT_FALSE(c.result) << c.what;
    }
    // GetFileSize on the closed handle sets ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileHandles, AccessIsCheckedPerHandle)
{
    // This test leaves the host file writable, so the refusals below come from the handle's own
    // GENERIC_READ access.
    const HANDLE reader = Open(kExisting, GENERIC_READ, kShareAll);
    DWORD done = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    FILETIME time;
    // Setting the last-write time counts as writing and needs write access on the handle.
    EXPECT_FALSE(SetFileTime(reader, nullptr, nullptr, &time));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
}

TEST_F(FileHandles, ShareModesHoldBetweenHandles)
{
    // A second open must pass both ways: its access must be allowed by the first handle's share,
    // and its share must allow the first handle's access. Row 3: the first handle reads and shares
    // all, but the second shares only writing, which excludes the first's read, so it fails. Row 4
    // shares reading and opens. The last row shows that a handle with no access and no share still
    // lets a reader in.
    const struct {
        DWORD firstAccess;
        DWORD firstShare;
        DWORD secondAccess;
        DWORD secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, kShareAll, false},
        {GENERIC_READ, kShareAll, GENERIC_WRITE, FILE_SHARE_WRITE, false},
        {GENERIC_READ, kShareAll, GENERIC_WRITE, FILE_SHARE_READ, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, kShareAll, true},
        {kReadWrite, 0, GENERIC_READ, kShareAll, false},
        {0, 0, GENERIC_READ, 0, true},
    };
    for (const auto& c : cases) {
        const HANDLE first = Open(kExisting, c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        const HANDLE second = Open(kExisting, c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
            << std::hex << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
        // A refused second open must report ERROR_SHARING_VIOLATION, not access denied.
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        } else {
            CloseHandle(second);
        }
        CloseHandle(first);
    }
    // Exclusive read-write succeeds only if every handle from the loop was closed, including the
    // first handle of each row.
    const HANDLE again = Open(kExisting, kReadWrite, 0);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "closed handles hold nothing";
    CloseHandle(again);
}

TEST_F(FileHandles, TruncationWaitsForTheShareCheck)
{
    const HANDLE holder = Open(kExisting, GENERIC_READ, FILE_SHARE_READ);
    // The holder shares only reading, so this write open is refused. CREATE_ALWAYS would empty the
    // file, and the size of 10 read through the holder shows the share check ran before any
    // truncation.
    EXPECT_EQ(Open(kExisting, GENERIC_WRITE, kShareAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(holder, nullptr), 10u);
    CloseHandle(holder);
}

TEST_F(FileHandles, FileTimesRoundTrip)
{
    // SetFileTime needs write access, and share 0 keeps the file to this handle.
    const HANDLE file = Open(kExisting, kReadWrite, 0);
    // The DOS date packs years since 1980 from bit 9, the month from bit 5 and the day in the low
    // bits. The time packs hours from bit 11, minutes from bit 5 and halved seconds in the low
    // bits, so 3 there means 6 seconds.
    FILETIME written{};
    // 2001-02-03 04:05:06 UTC.
    ASSERT_TRUE(DosDateTimeToFileTime((21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3, &written));
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME read{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &read));
    EXPECT_EQ(read.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(read.dwHighDateTime, written.dwHighDateTime);
    CloseHandle(file);
    struct stat status {};
    stat((machine.DriveC() / "WINDOWS/Existing.txt").c_str(), &status);
    // The stamp reached the host file: its mtime is the Unix time of the date written above.
    EXPECT_EQ(status.st_mtim.tv_sec, 981173106);
}
