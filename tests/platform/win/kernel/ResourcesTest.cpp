/*
 * Tests resource lookup in two fake modules and the string loading built on it. Before each test
 * the fixture registers both modules with fixed byte vectors and two encoded string blocks, and it
 * unregisters them after each test. Each test looks resources up with FindResourceA, reads them
 * back through LoadResource, LockResource and SizeofResource, and compares the bytes or the last
 * error with what was registered. The file also checks StringOfBlock on truncated blocks, and
 * checks LoadLibraryA and FreeLibrary of system libraries inside a temporary machine.
 */
#include "platform/win/kernel/Resources.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/StringTable.h"

#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Module handles here are plain numbers, and only these two are registered. A value never
// registered, such as 0x7300 below, is answered with ERROR_RESOURCE_DATA_NOT_FOUND.
constexpr HINSTANCE kModule = 0x7100;
constexpr HINSTANCE kOtherModule = 0x7200;

// Each resource has different bytes, so a lookup that returns the wrong resource fails the byte
// comparison. kBitmap is also used for the other module's cursor.
const std::vector<uint8_t> kCursor = {1, 2, 3};
const std::vector<uint8_t> kBitmap = {4, 5};
const std::vector<uint8_t> kAnimation = {6, 7, 8, 9};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A block holds sixteen ids. Ids 1 and 15 are in the first block and id 16 is index 0 of
        // the second, which the LoadStringA cases confirm with "Fifteen" for 15 and "Sixteen" for
        // 16.
        TStringBlock first;
        first[1] = "One";
        first[15] = "Fifteen";
        TStringBlock second;
        second[0] = "Sixteen";
        FStrings[0] = EncodeStringBlock(first);
        FStrings[1] = EncodeStringBlock(second);
        RegisterResourceModule(kModule,
                               {
                                   {RT_CURSOR, "HandPointer", kCursor},
                                   {RT_BITMAP, MAKEINTRESOURCEA(5), kBitmap},
                                   {"AVI", "BROWSEAVI", kAnimation},
                                   {RT_STRING, StringBlockOf(1), FStrings[0]},
                                   {RT_STRING, StringBlockOf(16), FStrings[1]},
                               });
        // The second module also holds a cursor, so the handle test can pass one module's handle
        // to the other module and see it fail.
        RegisterResourceModule(kOtherModule, {{RT_CURSOR, "OTHER", kBitmap}});
    }

    // This also unregisters kModule in the test that has already unregistered and re-registered it
    // itself.
    void TearDown() override
    {
        UnregisterResourceModule(kModule);
        UnregisterResourceModule(kOtherModule);
    }

    std::vector<uint8_t> FStrings[2];
};

// Copies exactly SizeofResource bytes from the locked data, so a wrong length shows up as a
// mismatch just like wrong content does.
std::vector<uint8_t> BytesOf(HMODULE module, HRSRC resource)
{
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    return std::vector<uint8_t>(data, data + SizeofResource(module, resource));
}

TEST_F(ResourcesTest, FindsByTypeAndNameWithoutRegardToCase)
{
    struct Case {
        TResourceName Name;
        TResourceName Type;
        const std::vector<uint8_t>* Expected;
    };
    // Names and types match regardless of case. "#5" and "#2" are the decimal text forms of
    // integer ids, and RT_BITMAP is id 2 and RT_CURSOR is id 1 in Win32, which is why
    // MAKEINTRESOURCEA(1) finds the cursor.
    const Case cases[] = {
        {"HANDPOINTER", RT_CURSOR, &kCursor},       {"handpointer", MAKEINTRESOURCEA(1), &kCursor},
        {MAKEINTRESOURCEA(5), RT_BITMAP, &kBitmap}, {"#5", "#2", &kBitmap},
        {"browseavi", "avi", &kAnimation},
    };
    for (const Case& c : cases) {
        const HRSRC found = FindResourceA(kModule, c.Name, c.Type);
        ASSERT_NE(found, 0u) << c.Name.Text() << " " << c.Name.Id();
        EXPECT_EQ(BytesOf(kModule, found), *c.Expected);
    }
}

TEST_F(ResourcesTest, MissingResourcesSayWhatIsMissing)
{
    struct Case {
        HINSTANCE Module;
        TResourceName Name;
        TResourceName Type;
        DWORD Error;
    };
    // The error names the missing part. A known type without that name gives NAME_NOT_FOUND, and a
    // type absent from the module gives TYPE_NOT_FOUND. The string type "BITMAP" is not the
    // integer RT_BITMAP. "#" with no digits and an id that was never registered count as missing
    // names.
    const Case cases[] = {
        {kModule, "HANDPOINTER", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {kModule, "NOSUCH", RT_CURSOR, ERROR_RESOURCE_NAME_NOT_FOUND},
        {kModule, "HANDPOINTER", RT_ICON, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {kModule, "#5", "BITMAP", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {kModule, "#", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {kModule, "#99999", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {0x7300, "HANDPOINTER", RT_CURSOR, ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clearing the error first ensures the check sees the value set by this call and not one
        // left by an earlier case.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindResourceA(c.Module, c.Name, c.Type), 0u) << c.Name.Text();
        EXPECT_EQ(GetLastError(), c.Error) << c.Name.Text();
    }
}

TEST_F(ResourcesTest, HandlesBelongToTheirModuleAndDieWithIt)
{
    const HRSRC cursor = FindResourceA(kModule, "HANDPOINTER", RT_CURSOR);
    const HRSRC other = FindResourceA(kOtherModule, "OTHER", RT_CURSOR);
    ASSERT_NE(cursor, 0u);
    ASSERT_NE(other, cursor);
    // A handle found in kModule gives 0 when it is passed with kOtherModule.
    EXPECT_EQ(LoadResource(kOtherModule, cursor), 0u);
    EXPECT_EQ(SizeofResource(kOtherModule, cursor), 0u);

    const HGLOBAL data = LoadResource(kModule, cursor);
    // FreeResource returns FALSE, and the data stays lockable afterwards.
    EXPECT_EQ(FreeResource(data), FALSE);
    EXPECT_NE(LockResource(data), nullptr);

    // Unregistering invalidates both the loaded data handle and the resource handle. Registering
    // the module again issues new handles rather than reviving the old ones.
    UnregisterResourceModule(kModule);
    EXPECT_EQ(LockResource(data), nullptr);
    EXPECT_EQ(SizeofResource(kModule, cursor), 0u);
    RegisterResourceModule(kModule, {{RT_CURSOR, "HANDPOINTER", kCursor}});
    EXPECT_EQ(LockResource(data), nullptr) << "a handle is never reused";
    EXPECT_NE(FindResourceA(kModule, "HANDPOINTER", RT_CURSOR), cursor);
}

TEST_F(ResourcesTest, LoadStringCopiesWhatFitsAndFailsOnMissingIds)
{
    struct Case {
        UINT Id;
        int32_t BufferMax;
        int32_t Result;
        std::string Text;
    };
    // BufferMax counts the terminating NUL. For example, "Fifteen" with BufferMax 4 copies "Fif"
    // and returns 3, and BufferMax 1 leaves only a NUL and returns 0. The missing ids 0, 2, 17 and
    // 40 also return 0 and leave an empty string where "stale" was.
    const Case cases[] = {
        {1, 64, 3, "One"}, {15, 64, 7, "Fifteen"}, {16, 64, 7, "Sixteen"}, {15, 4, 3, "Fif"}, {1, 1, 0, ""},
        {0, 64, 0, ""},    {2, 64, 0, ""},         {17, 64, 0, ""},        {40, 64, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64] = "stale";
        EXPECT_EQ(LoadStringA(kModule, c.Id, buffer, c.BufferMax), c.Result) << c.Id;
        EXPECT_EQ(std::string(buffer), c.Text) << c.Id;
    }
    // With a buffer size of 0 the call returns 0 and leaves the buffer as it was.
    char buffer[4] = "abc";
    EXPECT_EQ(LoadStringA(kModule, 1, buffer, 0), 0);
    EXPECT_EQ(std::string(buffer), "abc");
}

// Each cut block, whether shortened by 25 bytes, cut to 7 bytes or empty, yields nullopt rather
// than part of a string.
TEST(StringTable, TruncatedBlocksGiveNothing)
{
    TStringBlock strings;
    strings[3] = "Three";
    const std::vector<uint8_t> block = EncodeStringBlock(strings);
    EXPECT_EQ(StringOfBlock(block, 3), "Three");
    EXPECT_EQ(StringOfBlock(std::span(block).first(block.size() - 1 - 2 * 12), 3), std::nullopt);
    EXPECT_EQ(StringOfBlock(std::span(block).first(7), 3), std::nullopt);
    EXPECT_EQ(StringOfBlock({}, 0), std::nullopt);
}

// In the temporary machine, SHELL32 holds string 9248 but not string 703, which comdlg32 holds.
// SHELL32 does not export SHBrowseForFolderA. Once the library is freed, its strings no longer
// load, and an unknown library name fails with ERROR_MOD_NOT_FOUND.
TEST(SystemLibraries, HoldTheirStringsWhileLoaded)
{
    TTemporaryMachine Machine;
    const HMODULE Shell = LoadLibraryA("SHELL32.DLL");
    ASSERT_NE(Shell, 0u);
    char Buffer[64] = {};
    EXPECT_GT(LoadStringA(Shell, 9248, Buffer, sizeof Buffer), 0);
    EXPECT_EQ(LoadStringA(Shell, 703, Buffer, sizeof Buffer), 0); // the common dialogs' string
    EXPECT_EQ(GetProcAddress(Shell, "SHBrowseForFolderA"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    const HMODULE Dialogs = LoadLibraryA("comdlg32.dll");
    EXPECT_GT(LoadStringA(Dialogs, 703, Buffer, sizeof Buffer), 0);
    EXPECT_TRUE(FreeLibrary(Shell));
    // SHELL32 was loaded once, so a single FreeLibrary unloads it and its string ids return 0.
    EXPECT_EQ(LoadStringA(Shell, 9248, Buffer, sizeof Buffer), 0);
    EXPECT_TRUE(FreeLibrary(Dialogs));
    EXPECT_EQ(LoadLibraryA("user99.dll"), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

} // namespace
