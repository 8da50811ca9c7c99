/*
 * Checks the INI profile functions against a temporary Windows folder set up by the
 * TemporaryWindows fixture. Bare file names land in that folder, the GetProfile and WriteProfile
 * calls use WIN.INI there, and other paths go where they point. ReadString and ReadList fill their
 * buffers with '#' first, so bytes the call never wrote stay visible. The tests cover values and
 * lists cut to the buffer, integer parsing, writes that keep the rest of the file, refused line
 * breaks, error codes, and files changed by other processes or left behind by a killed writer.
 */
#include "platform/win/kernel/ProfileApi.h"

#include "platform/win/kernel/LastError.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TemporaryWindows.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Profile = TemporaryWindows;

// Reads one value and returns exactly the byte count the call reports, so a cut value or a default
// comes back at its returned length rather than up to a terminator.
std::string ReadString(const char* section, const char* key, const char* def = "", DWORD size = 1024,
                       const char* file = "Velmorin.ini")
{
    // The vector is one byte larger than the size passed in, and only the first copied bytes are
    // read back.
    std::vector<char> buffer(size + 1, '#');
    const DWORD copied = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file);
    return std::string(buffer.data(), copied);
}

// The bytes of a list result up to its double NUL, checked against the result.
std::string ReadList(const char* section, DWORD size)
{
    // Exactly size bytes, all '#', so the scan below stops at the first pair of NULs the call
    // wrote or at the end of the buffer.
    std::vector<char> buffer(size, '#');
    const DWORD copied = GetPrivateProfileStringA(section, nullptr, nullptr, buffer.data(), size, "Velmorin.ini");
    // end becomes the index of the list's last NUL: the first NUL that is at index 0 (an empty
    // list) or follows another NUL.
    std::size_t end = 0;
    while (end < size && !(buffer[end] == '\0' && (end == 0 || buffer[end - 1] == '\0')))
        ++end;
    // A cut list ends with two NULs in the last two bytes of the buffer and its count is size - 2:
    // for size 8 the bytes are One NUL Tw NUL NUL, end is 7 and the call returns 6.
    const bool cut = end == size - 1 && copied == size - 2;
    // A whole list returns its count without the final NUL, which equals end: One NUL Two NUL NUL
    // gives end 8 and count 8.
    EXPECT_TRUE(copied == end || cut) << copied << " for a list ending at " << end;
    // Keeps the final NUL in the result, capped at size when the scan ran off the end of the
    // buffer.
    return std::string(buffer.data(), std::min<std::size_t>(end + 1, size));
}

// Section and key names match without regard to case when read, as CDDB against cddb and windows
// against Windows show.
TEST_F(Profile, BareNamesLiveInTheWindowsFolderAndPathsWhereTheyPoint)
{
    ASSERT_TRUE(WritePrivateProfileStringA("Global", "AutoPlay", "1", "Velmorin.ini"));
    // Written files use CRLF line ends and the spelling given in the write.
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[Global]\r\nAutoPlay=1\r\n");

    // The folder has to exist, since a write into a missing folder fails, as a later test shows.
    std::filesystem::create_directories(DriveC() / "data");
    ASSERT_TRUE(WritePrivateProfileStringA("cddb", "DTITLE", "A / B", "C:\\data\\VLN1.INI"));
    EXPECT_EQ(ReadHostFile(DriveC() / "data" / "VLN1.INI"), "[cddb]\r\nDTITLE=A / B\r\n");
    EXPECT_EQ(ReadString("CDDB", "dtitle", "", 1024, "C:\\data\\VLN1.INI"), "A / B");

    ASSERT_TRUE(WriteProfileStringA("Windows", "Device", "x"));
    EXPECT_TRUE(std::filesystem::exists(Windows() / "WIN.INI"));
    std::vector<char> buffer(16);
    // The count excludes the terminating NUL.
    EXPECT_EQ(GetProfileStringA("windows", "DEVICE", "", buffer.data(), 16), 1u);
    EXPECT_STREQ(buffer.data(), "x");
    // A null file name reads WIN.INI, the same file WriteProfileStringA wrote.
    EXPECT_EQ(ReadString("Windows", "Device", "", 1024, nullptr), "x");
}

TEST_F(Profile, AMissingFileReadsAsDefaultsAndIsNotCreated)
{
    EXPECT_EQ(ReadString("Global", "Proxy", "none"), "none");
    // A null default reads as an empty string.
    EXPECT_EQ(ReadString("Global", "Proxy", nullptr), "");
    EXPECT_EQ(GetPrivateProfileIntA("Instance", "E:", -1, "Velmorin.ini"), static_cast<UINT>(-1));
    // An empty list is a single NUL, both for section names and for the keys of a missing section.
    EXPECT_EQ(ReadList(nullptr, 16), std::string("\0", 1));
    EXPECT_EQ(ReadList("Global", 16), std::string("\0", 1));
    // Deleting a key or a section of a file that does not exist succeeds, and the check below
    // confirms neither call created the file.
    EXPECT_TRUE(WritePrivateProfileStringA("Global", "Proxy", nullptr, "Velmorin.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Global", nullptr, nullptr, "Velmorin.ini"));
    EXPECT_FALSE(std::filesystem::exists(Windows() / "Velmorin.ini"));
}

TEST_F(Profile, ValuesAreCutToTheBuffer)
{
    ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "abcdef", "Velmorin.ini"));
    struct Case {
        DWORD size;
        const char* expected;
    };
    // A size of 7 fits six letters and the NUL. Each smaller size keeps size - 1 letters, and the
    // returned count is the letters kept, so size 1 gives an empty string and 0.
    for (const Case& c : {Case{1024, "abcdef"}, Case{7, "abcdef"}, Case{6, "abcde"}, Case{2, "a"}, Case{1, ""}}) {
        std::vector<char> buffer(c.size + 1, '#');
        EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer.data(), c.size, "Velmorin.ini"), std::strlen(c.expected))
            << c.size;
        EXPECT_STREQ(buffer.data(), c.expected) << c.size;
        // The byte at index size, one past the space allowed, must still be '#'.
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer of " << c.size;
    }
    char untouched = '#';
    // With size 0 nothing is written, not even a NUL, and the call returns 0.
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", &untouched, 0, "Velmorin.ini"), 0u);
    EXPECT_EQ(untouched, '#');
    // Defaults are cut like values: size 4 keeps three letters of the default.
    EXPECT_EQ(ReadString("s", "missing", "default", 4), "def");

    const std::string longValue(1500, 'v');
    ASSERT_TRUE(WritePrivateProfileStringA("s", "long", longValue.c_str(), "Velmorin.ini"));
    // With the helper's size of 1024, a 1500-byte value comes back as its first 1023 bytes.
    EXPECT_EQ(ReadString("s", "long"), std::string(1023, 'v'));
}

TEST_F(Profile, ListsAreDoubleNulTerminatedAndCutWithTwoNuls)
{
    // [one] repeats [One] in another case.
    WriteHostFile(Windows() / "Velmorin.ini", "[One]\r\nb=1\r\na=2\r\n[Two]\r\n[one]\r\nc=3\r\n");
    using namespace std::string_literals;
    // The later [one] header adds no section name, and per the next line its key c is not listed
    // under ONE either. Names keep the first spelling.
    EXPECT_EQ(ReadList(nullptr, 8192), "One\0Two\0\0"s);
    EXPECT_EQ(ReadList("ONE", 8192), "b\0a\0\0"s);
    EXPECT_EQ(ReadList(nullptr, 9), "One\0Two\0\0"s);
    // Size 8 is one short of the whole list, so Two is cut to Tw and two NULs close the buffer.
    EXPECT_EQ(ReadList(nullptr, 8), "One\0Tw\0\0"s);
    EXPECT_EQ(ReadList(nullptr, 5), "One\0\0"s);
    // Size 4 cannot hold One with two NULs, so the first name is cut too.
    EXPECT_EQ(ReadList(nullptr, 4), "On\0\0"s);
    // Sizes 2 and 1 leave room for no name, and the result is a lone NUL.
    EXPECT_EQ(ReadList(nullptr, 2), "\0"s);
    EXPECT_EQ(ReadList(nullptr, 1), "\0"s);

    std::vector<char> buffer(64);
    const DWORD copied = GetPrivateProfileSectionNamesA(buffer.data(), 64, "Velmorin.ini");
    // copied + 1 takes the list's final NUL along with the counted bytes.
    EXPECT_EQ(std::string(buffer.data(), copied + 1), "One\0Two\0\0"s);
    // GetPrivateProfileSectionNamesA follows the same rule: a cut list returns size - 2, here 4.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer.data(), 6, "Velmorin.ini"), 4u);
}

TEST_F(Profile, KeysOfAManySectionFileComeBackInFileOrderThroughABigBuffer)
{
    std::string text = "[Big]\r\n";
    std::string expected;
    // Keys are written from Key1499 down to Key0, so file order differs from any sort; the
    // expected list follows the same order.
    for (int i = 1499; i >= 0; --i) {
        text += "Key" + std::to_string(i) + "=x\r\n";
        expected += "Key" + std::to_string(i) + '\0';
    }
    WriteHostFile(Windows() / "Velmorin.ini", text);
    const std::string list = ReadList("Big", 8192);
    // The full list is far longer than 8192 bytes, so it is cut and the helper returns all 8192
    // bytes.
    ASSERT_EQ(list.size(), 8192u);
    // The first 8190 bytes match the file-order list even where that splits a name, and the last
    // two bytes are the closing NULs.
    EXPECT_EQ(list.substr(0, 8190), expected.substr(0, 8190));
    EXPECT_EQ(list.substr(8190), std::string(2, '\0'));
}

TEST_F(Profile, IntegersAsWindowsReadsThem)
{
    struct Case {
        const char* value;
        UINT expected;
    };
    // Parsing skips leading spaces and stops at the first character that is not a digit. A 0x or
    // 0X prefix reads hex, a sign is honoured with negatives wrapping in UINT, and surrounding
    // quotes are dropped. 4294967297 wraps to 1, while text with no digits and a bare 0x read as
    // 0.
    const Case cases[] = {
        {"42", 42}, {" 42 ", 42}, {"0x1F", 31}, {"0XfF", 255},      {"12abc", 12},     {"-5", 0u - 5u}, {"+7", 7},
        {"abc", 0}, {"0x", 0},    {"'9'", 9},   {"-0x10", 0u - 16}, {"4294967297", 1}, {"1.5", 1},      {"0x1G", 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePrivateProfileStringA("n", "k", c.value, "Velmorin.ini"));
        // Section and key are looked up as N and K to show that case does not matter.
        EXPECT_EQ(GetPrivateProfileIntA("N", "K", 99, "Velmorin.ini"), c.expected) << c.value;
    }
    ASSERT_TRUE(WritePrivateProfileStringA("n", "k", "", "Velmorin.ini"));
    EXPECT_EQ(GetPrivateProfileIntA("n", "k", 99, "Velmorin.ini"), 99u) << "an empty value reads as the default";
    EXPECT_EQ(GetPrivateProfileIntA("n", "none", -1, "Velmorin.ini"), static_cast<UINT>(-1));
    // GetProfileIntA reads WIN.INI, which has no section n, so the default 7 comes back.
    EXPECT_EQ(GetProfileIntA("n", "k", 7), 7u);
}

TEST_F(Profile, WritesKeepCaseValuesAndEverythingElse)
{
    // The file holds a comment, a line that is neither a section nor a key, and a blank line, and
    // a write must leave all of them in place.
    const std::string before = "; Velmorin settings\r\n[CD2WAV]\r\nApp=c:\\x.exe\r\nunknown line\r\n\r\n[Global]\r\n";
    WriteHostFile(Windows() / "Velmorin.ini", before);
    ASSERT_TRUE(WritePrivateProfileStringA("CD2Wav", "Left", " 2.5E-0001", "Velmorin.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("cd2wav", "APP", "d:\\y.exe", "Velmorin.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("New", "Key", "\"quoted\"", "Velmorin.ini"));
    // The existing section keeps its spelling CD2WAV and the key keeps App while its value
    // changes. The new key goes after the section's last non-blank line, ahead of the blank line,
    // and the new section is appended at the end. Values are stored exactly, leading space and
    // quotes included.
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"),
              "; Velmorin settings\r\n[CD2WAV]\r\nApp=d:\\y.exe\r\nunknown line\r\nLeft= 2.5E-0001\r\n\r\n"
              "[Global]\r\n[New]\r\nKey=\"quoted\"\r\n");
    // Reads trim the leading space and drop the surrounding double quotes.
    EXPECT_EQ(ReadString("cd2wav", "left"), "2.5E-0001");
    EXPECT_EQ(ReadString("new", "key"), "quoted");
}

TEST_F(Profile, NullValueDeletesNullKeyErases)
{
    WriteHostFile(Windows() / "Velmorin.ini", "[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n");
    // A null value removes only that key, and j stays.
    ASSERT_TRUE(WritePrivateProfileStringA("A", "K", nullptr, "Velmorin.ini"));
    EXPECT_EQ(ReadString("a", "k", "gone"), "gone");
    EXPECT_EQ(ReadString("a", "j"), "2");
    // A null key removes the whole section, header included, as the file text below shows.
    ASSERT_TRUE(WritePrivateProfileStringA("B", nullptr, nullptr, "Velmorin.ini"));
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[a]\r\nj=2\r\n");
    // With section and key both null the call succeeds, while a key without a section is refused
    // with ERROR_INVALID_PARAMETER.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "Velmorin.ini"));
    // Clearing the error first proves that the failing call set it.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "Velmorin.ini"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Profile, InjectionAttemptsAreRefusedAndChangeNothing)
{
    const std::string before = "[Global]\r\nEMail=a@b\r\n";
    WriteHostFile(Windows() / "Velmorin.ini", before);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case would add or change lines in the file: a CR or LF anywhere, an '=' in a key, a key
    // starting with '[', or a section name holding ']'.
    const Case cases[] = {
        {"Global", "EMail", "x\r\nProxy=evil"},
        {"Global", "EMail", "x\n[Instance]"},
        {"Global", "EMail", "x\r"},
        {"Global", "Proxy=evil", "1"},
        {"Global", "a\r\nb", "1"},
        {"Global]\r\n[x", "k", "1"},
        {"Global", "[Instance]", "1"},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "Velmorin.ini")) << c.key << c.value;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        // A refused write leaves the file byte for byte as it was.
        EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), before);
    }
    // Section data with NUL-separated entries is refused when one entry holds a CRLF, again
    // without touching the file.
    EXPECT_FALSE(WritePrivateProfileSectionA("Global", "a=1\0b=2\r\nc=3\0", "Velmorin.ini"));
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), before);
}

TEST_F(Profile, SectionsAreReadAndReplacedWhole)
{
    // The section holds a comment line and a key with spaces around '=' and after a quoted value.
    WriteHostFile(Windows() / "Velmorin.ini", "[a]\r\n; note\r\nk = 'v' \r\nj=2\r\n[b]\r\nx=1\r\n");
    std::vector<char> buffer(64, '#');
    const DWORD copied = GetPrivateProfileSectionA("A", buffer.data(), 64, "Velmorin.ini");
    using namespace std::string_literals;
    // The section read drops comment lines, the spaces around '=' and the trailing spaces, but
    // keeps the single quotes. Entries are NUL-separated with a final double NUL.
    EXPECT_EQ(std::string(buffer.data(), copied + 1), "k='v'\0j=2\0\0"s);
    // A cut section returns size - 2, here 3.
    EXPECT_EQ(GetPrivateProfileSectionA("a", buffer.data(), 5, "Velmorin.ini"), 3u);

    // Writing a section replaces all of its lines in place, and a section that does not exist is
    // appended at the end.
    ASSERT_TRUE(WritePrivateProfileSectionA("a", "n=1\0m=2\0", "Velmorin.ini"));
    ASSERT_TRUE(WritePrivateProfileSectionA("c", "z=9\0", "Velmorin.ini"));
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[a]\r\nn=1\r\nm=2\r\n[b]\r\nx=1\r\n[c]\r\nz=9\r\n");
    // Null data removes the section.
    ASSERT_TRUE(WritePrivateProfileSectionA("b", nullptr, "Velmorin.ini"));
    EXPECT_EQ(ReadString("b", "x", "gone"), "gone");
}

TEST_F(Profile, AWriteIntoAMissingFolderFailsWithItsError)
{
    SetLastError(ERROR_SUCCESS);
    // The failure's error code comes from the missing folder.
    EXPECT_FALSE(WritePrivateProfileStringA("a", "k", "v", "C:\\nowhere\\x.ini"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Profile, AReadOnlyFileRefusesWritesAndStaysAsItWas)
{
    const std::filesystem::path file = Windows() / "Velmorin.ini";
    WriteHostFile(file, "[s]\r\nk=1\r\n");
    // With only read permission left, the write must fail with ERROR_ACCESS_DENIED, and both the
    // file and its value stay unchanged.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "2", "Velmorin.ini"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHostFile(file), "[s]\r\nk=1\r\n");
    EXPECT_EQ(ReadString("s", "k"), "1");
}

TEST_F(Profile, ChangesByOthersAreAlwaysSeen)
{
    ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "111", "Velmorin.ini"));
    EXPECT_EQ(ReadString("s", "k"), "111");
    const auto written = std::filesystem::last_write_time(Windows() / "Velmorin.ini");
    // The new text has the same length as the old, so the file differs only by content and write
    // time.
    WriteHostFile(Windows() / "Velmorin.ini", "[s]\r\nk=222\r\n"); // same size, another writer
    // The write time is set one second past the recorded one.
    std::filesystem::last_write_time(Windows() / "Velmorin.ini", written + std::chrono::seconds(1));
    EXPECT_EQ(ReadString("s", "k"), "222");
    ASSERT_TRUE(WritePrivateProfileStringA("s", "j", "3", "Velmorin.ini"));
    // The next write builds on the other writer's text and keeps k=222.
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[s]\r\nk=222\r\nj=3\r\n");
}

TEST_F(Profile, ProcessesWritingAtOnceLoseNothing)
{
    constexpr int Processes = 4;
    constexpr int KeysEach = 40;
    // Four child processes each write 40 keys, alternating between sections Even and Odd, so all
    // writers change the same file at once. Each child's result is whether all its writes
    // succeeded.
    RunInChildProcesses(Processes, [&](int p) {
        bool ok = true;
        for (int k = 0; k < KeysEach; ++k) {
            const std::string key = "P" + std::to_string(p) + "K" + std::to_string(k);
            ok = WritePrivateProfileStringA(k % 2 ? "Odd" : "Even", key.c_str(), key.c_str(), "Velmorin.ini") && ok;
        }
        return ok;
    });
    // Every key from every process must be present afterwards, so no write may replace the file
    // with a copy that lacks another process's keys.
    for (int p = 0; p < Processes; ++p)
        for (int k = 0; k < KeysEach; ++k) {
            const std::string key = "P" + std::to_string(p) + "K" + std::to_string(k);
            EXPECT_EQ(ReadString(k % 2 ? "Odd" : "Even", key.c_str()), key);
        }
}

TEST_F(Profile, AKilledWriterLeavesTheOldFileWhole)
{
    // Two 200000-byte values of different letters make each write long enough for a kill to land
    // during it.
    const std::string big(200000, 'A');
    const std::string other(200000, 'B');
    ASSERT_TRUE(WritePrivateProfileStringA("s", "v", big.c_str(), "Velmorin.ini"));
    // end is a second key whose survival shows the rest of the file stays whole.
    ASSERT_TRUE(WritePrivateProfileStringA("s", "end", "1", "Velmorin.ini"));
    for (int round = 0; round < 20; ++round) {
        // Each round forks a child that rewrites v forever, switching between the two values. The
        // parent kills it with SIGKILL after 2 ms in the first round, up to 30.5 ms in the
        // twentieth.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WritePrivateProfileStringA("s", "v", (i % 2 ? big : other).c_str(), "Velmorin.ini");
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // 300000 bytes hold the whole 200000-byte value, so a cut result cannot pass.
        const std::string value = ReadString("s", "v", "", 300000);
        // The value must be one of the two whole values, never a mix or a shortened one.
        EXPECT_TRUE(value == big || value == other) << "round " << round << ": " << value.size() << " bytes";
        EXPECT_EQ(ReadString("s", "end"), "1");
    }
    ASSERT_TRUE(WritePrivateProfileStringA("s", "after", "ok", "Velmorin.ini"))
        << "the lock of a killed writer is free again";
}

} // namespace
