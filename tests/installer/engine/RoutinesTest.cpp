/*
 * Unit tests for the installer's helper routines. They cover string helpers for backslashes,
 * tokens and file-name cleaning; API wrappers that classify the Windows version and locate system
 * folders; registry helpers addressed by a root number; RunOnce naming; and component naming. The
 * registry and folder tests run inside a TTemporaryMachine, whose optional text sets the platform
 * and drives. RegistryRoutines keeps one machine alive for each test and reads RunOnce values back
 * through TRegistry.
 */
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Components.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"

#include "platform/classes/core/Component.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringRoutines, Backslashes)
{
    // An empty path gets no backslash, and a path that already ends in one is left alone.
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("C:\\A"), "C:\\A\\");
    EXPECT_EQ(AddBackslash("C:\\A\\"), "C:\\A\\");
    EXPECT_EQ(RemoveBackslash(""), "");
    EXPECT_EQ(RemoveBackslash("C:\\A\\"), "C:\\A");
    // Only one trailing backslash is removed.
    EXPECT_EQ(RemoveBackslash("C:\\A\\\\"), "C:\\A\\");
    EXPECT_EQ(RemoveBackslash("C:\\A"), "C:\\A");
}

TEST(StringRoutines, Tokens)
{
    struct Case {
        const char* text;
        int32_t n;
        const char* token;
    };
    // Tokens count from 1. Index 0, an index past the end, or an empty token between two
    // separators give an empty result. A leading separator makes an empty first token, so ";x" has
    // "x" second.
    for (const Case& c : {Case{"a;b;c", 2, "b"}, Case{"a;b;c", 1, "a"}, Case{"a;b;c", 3, "c"}, Case{"a;b;c", 4, ""},
                          Case{"a;;c", 2, ""}, Case{"a;b;c", 0, ""}, Case{"", 1, ""}, Case{";x", 2, "x"}})
        EXPECT_EQ(GetToken(c.text, c.n, ';'), c.token) << c.text << " " << c.n;
    // A trailing separator adds no token, but a lone ";" counts as one token, and "a;;b" counts
    // its empty middle token for a total of 3.
    EXPECT_EQ(TokenCount("a;b;", ';'), 2);
    EXPECT_EQ(TokenCount("a;b", ';'), 2);
    EXPECT_EQ(TokenCount("", ';'), 0);
    EXPECT_EQ(TokenCount(";", ';'), 1);
    EXPECT_EQ(TokenCount("a;;b", ';'), 3);
}

TEST(StringRoutines, SplitToListKeepsEmptyTokensAndClears)
{
    TStringList list;
    list.Add("old");
    // The list is cleared before filling. The trailing ';' adds no line while the empty middle
    // token is kept, which gives three lines.
    SplitToList("a;;c;", ';', &list);
    EXPECT_EQ(list.Text(), "a\r\n\r\nc\r\n");
    // An empty text leaves the list empty.
    SplitToList("", ';', &list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringRoutines, TextAfterColonAndFileNameSafe)
{
    std::string result = "unchanged";
    // Without a colon, the output parameter keeps its old value.
    TextAfterColon("no colon", result);
    EXPECT_EQ(result, "unchanged");
    // Everything after the first colon is returned, including the leading space and any later
    // colons.
    TextAfterColon("key: a:b", result);
    EXPECT_EQ(result, " a:b");
    // Slashes become hyphens.
    EXPECT_EQ(FileNameSafe("12/24/99"), "12-24-99");
    // The other characters that cannot appear in file names are dropped, while the control and
    // high bytes pass through unchanged.
    EXPECT_EQ(FileNameSafe("a\"*:;<>?\\|b\x01\xE9"), "ab\x01\xE9");
}

TEST(ApiRoutines, WindowsKindOfEachPlatform)
{
    struct Case {
        DWORD platform, major, minor;
        int32_t kind;
    };
    // Each row pairs a platform id and version with the kind number expected for it. The NT rows
    // differ only in version.
    for (const Case& c :
         {Case{VER_PLATFORM_WIN32s, 3, 10, 0}, Case{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1},
          Case{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1}, Case{VER_PLATFORM_WIN32_NT, 4, 0, 2},
          Case{VER_PLATFORM_WIN32_NT, 5, 0, 2}, Case{VER_PLATFORM_WIN32_NT, 3, 51, 3},
          Case{VER_PLATFORM_WIN32_NT, 3, 5, 3}, Case{VER_PLATFORM_WIN32_NT, 13, 5, 3}, Case{3, 10, 0, 4}}) {
        // Only the platform and version fields are set.
        OSVERSIONINFOA version;
        version.dwPlatformId = c.platform;
        version.dwMajorVersion = c.major;
        version.dwMinorVersion = c.minor;
        EXPECT_EQ(WindowsKindOf(version), c.kind) << c.platform << " " << c.major << "." << c.minor;
    }
}

TEST(ApiRoutines, GetWindowsKindFollowsTheMachine)
{
    {
        TTemporaryMachine machine;
        // A default temporary machine reports kind 1, and one declared as Windows NT reports 2.
        EXPECT_EQ(GetWindowsKind(), 1);
    }
    // The inner machine is destroyed before this one is made, so the two never overlap.
    TTemporaryMachine machine("[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\n");
    EXPECT_EQ(GetWindowsKind(), 2);
}

TEST(ApiRoutines, FoldersAndTemporaryFiles)
{
    TTemporaryMachine machine;
    EXPECT_EQ(GetWindowsDir(), "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDir(), "C:\\WINDOWS\\SYSTEM");
    // With false, the name returned under C:\WINDOWS\TEMP, starting with "bat", names no existing
    // file. With true the file is created, and the two names differ.
    const std::string dropped = GetTempFile(false);
    EXPECT_EQ(dropped.rfind("C:\\WINDOWS\\TEMP\\bat", 0), 0u) << dropped;
    EXPECT_FALSE(FileExists(dropped));
    const std::string kept = GetTempFile(true);
    EXPECT_TRUE(FileExists(kept));
    EXPECT_NE(kept, dropped);
}

TEST(ApiRoutines, ShortPath)
{
    TTemporaryMachine machine;
    ASSERT_TRUE(ForceDirectories("C:\\Program Files\\Long Folder Name"));
    // An existing long path gets short names with ~1 suffixes, and a path that does not exist is
    // returned unchanged.
    EXPECT_EQ(GetShortPath("C:\\Program Files\\Long Folder Name"), "C:\\PROGRA~1\\LONGFO~1");
    EXPECT_EQ(GetShortPath("C:\\missing\\long file name.txt"), "C:\\missing\\long file name.txt");
}

class RegistryRoutines : public ::testing::Test {
protected:
    static std::string RunOnceValue(const std::string& Name)
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        registry.OpenKeyReadOnly(kRunOnce);
        return registry.ValueExists(Name) ? registry.ReadString(Name) : "<none>";
    }

    TTemporaryMachine machine_;
};

TEST_F(RegistryRoutines, WritesAndReadsByRootNumber)
{
    RegWriteString(2, "\\Software\\Test", "Text", "value");
    RegWriteInteger(kHKLM, "\\Software\\Test", "Number", 42);
    // Each value reads back when read with the type it was written as.
    EXPECT_EQ(RegReadString(2, "\\Software\\Test", "Text", "def"), "value");
    EXPECT_EQ(RegReadInteger(kHKLM, "\\Software\\Test", "Number", -1), 42);
    // Another type, a missing value or a missing key: the default.
    EXPECT_EQ(RegReadString(kHKLM, "\\Software\\Test", "Number", "def"), "def");
    EXPECT_EQ(RegReadInteger(2, "\\Software\\Test", "Text", -1), -1);
    EXPECT_EQ(RegReadString(2, "\\Software\\Test", "Missing", "def"), "def");
    EXPECT_EQ(RegReadString(2, "\\Software\\Nothing", "Text", "def"), "def");
    // Reading from a missing key is expected to leave that key absent.
    EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Nothing"));
    // HKEY_CLASSES_ROOT is a view of HKEY_LOCAL_MACHINE\Software\Classes.
    RegWriteString(0, "\\.cda", "", "cdafile");
    EXPECT_EQ(RegReadString(kHKLM, "\\Software\\Classes\\.cda", "", ""), "cdafile");
}

TEST_F(RegistryRoutines, RefusedWritesRaiseWithTheirTexts)
{
    try {
        // Root number 9 is refused, so the write raises EIRCannotWriteValue with a message that
        // names the key, ident and value.
        RegWriteString(9, "\\Key", "Ident", "Value");
        FAIL() << "no exception";
    } catch (const EIRCannotWriteValue& e) {
        EXPECT_EQ(e.Message(), "Cannot install into registry. Key: \\Key Ident: Ident Value Value");
    }
    try {
        RegWriteInteger(9, "\\Key", "Ident", 1);
        FAIL() << "no exception";
    } catch (const EIRCannotWriteValue& e) {
        // The integer write's message carries only the key path.
        EXPECT_EQ(e.Message(), "\\Key");
    }
}

TEST_F(RegistryRoutines, DeleteKeyTreeDepthFirstOnBothMachineKinds)
{
    // Deletion is checked on both platforms, each with its own temporary machine made inside the
    // loop.
    for (const char* platform : {"Windows 95", "Windows NT"}) {
        TTemporaryMachine machine(std::string("[Machine]\r\nPlatform=") + platform +
                                  "\r\n[Drives]\r\nC=fixed,drives/c\r\n");
        // A chain of keys four deep under Tree, a sibling B, and a key outside Tree.
        RegWriteString(kHKLM, "\\Software\\Tree\\A\\Deep\\Deeper", "x", "1");
        RegWriteString(kHKLM, "\\Software\\Tree\\B", "y", "2");
        RegWriteString(kHKLM, "\\Software\\Keep", "z", "3");
        RegDeleteKeyTree(kHKLM, "\\Software\\Tree");
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_FALSE(registry.KeyExists("\\Software\\Tree")) << platform;
        // Only the named tree goes; Keep, outside it, stays.
        EXPECT_TRUE(registry.KeyExists("\\Software\\Keep")) << platform;
        // Deleting a tree that does not exist raises nothing.
        RegDeleteKeyTree(kHKLM, "\\Software\\Missing");
    }
}

TEST_F(RegistryRoutines, WriteRunOnceUniqueNames)
{
    // With false, names are used as given, so X and X1 are free. With true and X taken, the first
    // free number is appended: X1 is taken as well, so the value goes under X2.
    ASSERT_TRUE(WriteRunOnce("X", "first", false));
    ASSERT_TRUE(WriteRunOnce("X1", "second", false));
    ASSERT_TRUE(WriteRunOnce("X", "third", true));
    EXPECT_EQ(RunOnceValue("X2"), "third");
    // With false, an existing X is overwritten instead of renamed.
    ASSERT_TRUE(WriteRunOnce("X", "over", false));
    EXPECT_EQ(RunOnceValue("X"), "over");
    EXPECT_EQ(RunOnceValue("X1"), "second");
}

TEST(ComponentRoutines, UniqueNameSkipsTakenNames)
{
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    auto* second = new TComponent(&owner);
    auto* third = new TComponent(&owner);
    // Names are compared regardless of case: "maintranslator" collides with MainTranslator and
    // MainTranslator1, so the third component gets suffix 2.
    UniqueName(first, "MainTranslator");
    UniqueName(second, "MainTranslator");
    UniqueName(third, "maintranslator");
    EXPECT_EQ(first->Name(), "MainTranslator");
    EXPECT_EQ(second->Name(), "MainTranslator1");
    EXPECT_EQ(third->Name(), "maintranslator2");
    // A component's own current name does not count as taken, so renaming first to its own name
    // keeps it unchanged.
    UniqueName(first, "MainTranslator");
    EXPECT_EQ(first->Name(), "MainTranslator");
    // A name containing spaces is not an identifier and raises EComponentError.
    EXPECT_THROW(UniqueName(third, "not an identifier"), EComponentError);
}

} // namespace
