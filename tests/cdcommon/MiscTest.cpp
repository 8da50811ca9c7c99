/*
 * Checks the lenient number parsers, the pulling of version text out of a raw version block, the
 * reading of version text and hundredths numbers from PE images on a throwaway machine, and the
 * clamping of long doubles to int32. The file tests write each image with the PE and version-block
 * writers onto the machine's C: drive, then read it back by its Windows path. The parser cases
 * show that each character stopping a parse is removed and the parse runs again on what is left.
 */
#include "cdcommon/Misc.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/kernel/VersionTree.h"
#include "tests/support/PeWriter.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

TEST(StrToIntLenient, DropsEachCharacterThatStopsTheParse)
{
    struct Case {
        std::string Text;
        int32_t Expected;
    };
    // "1a2" drops the 'a' and reads 12. "2147483648" loses its last digit because 2147483648 is
    // past the int32 range, leaving 214748364. A lone sign or "$" ends before any digit and gives
    // 0.
    const Case Cases[] = {
        {"", 0},
        {"-5", -5},
        {"12 minutes", 12},
        {"Track 12", 12},
        {"1a2", 12},
        {"abc", 0},
        {"  7", 7},                // leading blanks are the parser's own
        {"$1F", 31},               // hexadecimal stays
        {"2147483648", 214748364}, // the digit that leaves the range goes
        // The text ends too early: the reported position lies past the end.
        {"-", 0},
        {"+", 0},
        {"$", 0},
        {" ", 0},
        {"7-", 7},
        {"1E", 1},
        {"12$", 12},
        {std::string("3\0"
                     "4",
                     3),
         34},
    };
    // Each failure prints the quoted text, so that cases with blanks or an embedded NUL can be
    // told apart.
    for (const Case& C : Cases)
        EXPECT_EQ(StrToIntLenient(C.Text), C.Expected) << '"' << C.Text << '"';
}

TEST(StrToIntLenient, ReadsOnlyTheFirst255Characters)
{
    // Only the first 255 characters are read. With 255 x's the 7 is character 256 and is never
    // seen, so the result is 0. With 254 x's the 7 is character 255 and is read.
    EXPECT_EQ(StrToIntLenient(std::string(255, 'x') + "7"), 0);
    EXPECT_EQ(StrToIntLenient(std::string(254, 'x') + "7"), 7);
}

TEST(StrToFloatLenient, DropsEachCharacterThatStopsTheParse)
{
    struct Case {
        std::string Text;
        long double Expected;
    };
    const Case Cases[] = {
        {"30.0", 30},
        {"0.25x", 0.25L},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"1E", 1},
        {"2.5E-", 2.5L},
        {" 2.5E-0001", 0.25L},
        {" 3.00000000000000E+0001", 30},
        {"1.2.3.4", 1.234L},
        {"$10", 10},
        {"45 minutes", 45},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StrToFloatLenient(C.Text), C.Expected) << '"' << C.Text << '"';
}

// The ten characters begin twelve bytes after the start of "FileVersion", which is the key's
// eleven letters plus its NUL. Fewer are taken when the block ends sooner. The key is found only
// when it lies wholly within the first 254 bytes: 243 a's put it at bytes 243 to 253, while 244
// a's push its last letter to byte 254.
TEST(VersionTextOfBlock, TakesTenCharactersTwelveAfterTheKeyWithinTheBlock)
{
    using namespace std::string_literals;
    struct Case {
        const char* What;
        std::string Block;
        std::string Expected;
    };
    const Case Cases[] = {
        {"a whole value",
         "\x10\0\0\0FileVersion\0"
         "1.2.3.4\0\0\0\0\0"s,
         "1.2.3.4\0\0\0"s},
        {"a block ending in the value",
         "FileVersion\0"
         "1.5"s,
         "1.5"},
        {"a block ending at the key's end", "xxFileVersion\0"s, ""},
        {"a block ending inside the key", "xxFileVers"s, "UNKNOWN"},
        {"no key", std::string(300, 'a'), "UNKNOWN"},
        {"a key beyond 254 bytes",
         std::string(244, 'a') +
             "FileVersion\0"
             "9"s,
         "UNKNOWN"},
        {"a key within 254 bytes",
         std::string(243, 'a') +
             "FileVersion\0"
             "9"s,
         "9"},
        {"an empty block", "", "UNKNOWN"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(detail::VersionTextOfBlock(C.Block), C.Expected) << C.What;
}

// Each test gets a fresh machine, and images are written as host files under its C: drive.
class FileVersionTest : public ::testing::Test {
protected:
    // A PE image at C:\<Name> whose version block carries FileVersion.
    void WriteImage(const std::string& Name, const std::string& FileVersion)
    {
        TVersionParts parts;
        parts.Strings = {{"FileVersion", FileVersion}, {"ProductName", "Sample"}};
        // The version tree holds the two strings and is encoded in wide form. It is then placed as
        // the RT_VERSION resource of a minimal PE image.
        const std::vector<uint8_t> block = EncodeWideVersionBlock(VersionTreeOf(parts)).value();
        WriteHostFile(Name, WritePeImage({{RT_VERSION, block}}).Bytes);
    }

    void WriteHostFile(const std::string& Name, const std::vector<uint8_t>& Bytes)
    {
        // Binary mode keeps the image bytes unchanged by newline translation.
        std::ofstream(machine.DriveC() / Name, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    }

    TTemporaryMachine machine;
};

TEST_F(FileVersionTest, ReadsTheVersionTextOfImagesAndOurOwnProgram)
{
    WriteImage("tool.dll", "2.1.0.7");
    EXPECT_EQ(GetFileVersionStr("C:\\tool.dll"), std::string("2.1.0.7\0\0\0", 10));
    EXPECT_EQ(FileVersionNumber("C:\\tool.dll"), 210);

    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(0, self, sizeof self);
    EXPECT_EQ(Trim(GetFileVersionStr(std::string(self, length))), "1.0.0.0");
}

TEST_F(FileVersionTest, FilesWithoutAVersionAreUnknown)
{
    // A file holding the key and a value as raw bytes is still UNKNOWN, because it is not a PE
    // image with a version resource. The missing file and the nonexistent drive Q: likewise give
    // UNKNOWN and 0.
    WriteHostFile("plain.txt", {'F', 'i', 'l', 'e', 'V', 'e', 'r', 's', 'i', 'o', 'n', 0, '1', '.', '5'});
    for (const char* Name : {"C:\\plain.txt", "C:\\missing.dll", "Q:\\no drive.dll"}) {
        EXPECT_EQ(GetFileVersionStr(Name), "UNKNOWN") << Name;
        EXPECT_EQ(FileVersionNumber(Name), 0) << Name;
    }
}

TEST_F(FileVersionTest, VersionNumbersAreHundredthsKeptWithin32Bits)
{
    struct Case {
        const char* Version;
        int32_t Expected;
    };
    // Digits past the hundredths are dropped: 4.729 gives 472, not 473. Exponents are honoured, so
    // 1.5E1 gives 1500. Values beyond int32 clamp to its bounds.
    const Case Cases[] = {
        {"1.5", 150},
        {"2.10", 210}, // 2.1 as a binary fraction times 100 is 209.99...
        {"1.71", 171},
        {"2.1.0.7", 210},
        {"4.70", 470},
        {"4.72", 472},
        {"4.729", 472},
        {"1.2.3.4", 123},
        {"1.5E1", 1500},
        {"beta", 0},
        {"-3", -300},
        {"9999999999", std::numeric_limits<int32_t>::max()},
        {"-999999999", std::numeric_limits<int32_t>::min()},
        {"1E4000", std::numeric_limits<int32_t>::max()},
    };
    for (const Case& C : Cases) {
        // Every case overwrites the same v.dll before reading it.
        WriteImage("v.dll", C.Version);
        EXPECT_EQ(FileVersionNumber("C:\\v.dll"), C.Expected) << C.Version;
    }
}

TEST(SaturatedInt32, KeepsWholeNumbersWithinRange)
{
    EXPECT_EQ(SaturatedInt32(-7), -7);
    EXPECT_EQ(SaturatedInt32(1e30L), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaturatedInt32(-1e30L), std::numeric_limits<int32_t>::min());
    // NaN has no nearest integer, so 0 is expected.
    EXPECT_EQ(SaturatedInt32(std::numeric_limits<long double>::quiet_NaN()), 0);
}

} // namespace
