/*
 * Exercises TRegistry, TRegIniFile and TRegistryIniFile against the registry of a temporary
 * machine set up by the TemporaryWindows fixture, aliased here as RegistryObjects. The TRegistry
 * tests follow one object through opening keys by absolute or relative path, writing and reading
 * typed values, and creating, listing and deleting keys. ExpectRaises runs one call and compares
 * its ERegistryException message; the type-mismatch and refused-write tests share it. The two
 * ini-file wrappers are checked through their own reads and also through a plain TRegistry opened
 * on the same key, which shows how each one stores integers and reals.
 */
#include "platform/classes/core/Registry.h"

#include "platform/rtl/StringList.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/platform/classes/core/StringItems.h"
#include "tests/support/TemporaryWindows.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using RegistryObjects = TemporaryWindows;
using Strings = std::vector<std::string>;

// Catches only ERegistryException, so any other exception escapes to gtest as an error of the
// calling test. A call that raises nothing is recorded as a non-fatal failure, so a loop over
// cases keeps going.
void ExpectRaises(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "nothing raised; expected " << message;
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), message);
    }
}

TEST_F(RegistryObjects, KeysOpenFromTheRootOrTheCurrentKey)
{
    TRegistry registry;
    // The root defaults to HKEY_CURRENT_USER. A path with a leading backslash opens from the root;
    // a path without one opens relative to the key currently open.
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // With create false, a missing key fails and leaves no key open, so CurrentKey is 0.
    EXPECT_FALSE(registry.OpenKey("\\SOFTWARE\\Quenmark", false));
    EXPECT_EQ(registry.CurrentKey(), 0u);
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Quenmark", true));
    // CurrentPath drops the leading backslash, and a relative open appends to it: opening Velmorin
    // next gives SOFTWARE\Quenmark\Velmorin.
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\Quenmark");
    ASSERT_TRUE(registry.OpenKey("Velmorin", true));
    EXPECT_EQ(registry.CurrentPath(), "SOFTWARE\\Quenmark\\Velmorin");
    EXPECT_TRUE(registry.KeyExists("\\Software\\quenmark"));
    EXPECT_FALSE(registry.KeyExists("Quenmark")) << "relative to the current key";
    // Key names match without regard to case, but CurrentPath keeps the spelling passed in, so
    // this open yields "Software", not "SOFTWARE".
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    EXPECT_EQ(registry.CurrentPath(), "Software");
    EXPECT_TRUE(registry.HasSubKeys());

    registry.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_EQ(registry.CurrentKey(), 0u) << "a new root closes the key";
    EXPECT_EQ(registry.CurrentPath(), "");
    registry.CloseKey();
}

TEST_F(RegistryObjects, TypedValuesRoundTrip)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Velmorin", true));
    registry.WriteString("Name", "Velmorin");
    registry.WriteExpandString("Path", "%windir%\\x");
    registry.WriteInteger("Count", -5);
    registry.WriteBool("Flag", true);
    registry.WriteFloat("Ratio", 0.25);
    const unsigned char raw[] = {0x95, 0, 0, 0};
    registry.WriteBinaryData("Raw", raw, sizeof raw);

    struct Case {
        const char* name;
        TRegDataType type;
        int32_t size;
    };
    // A string's size counts its terminator: "Velmorin" has 8 characters, so 9, and "%windir%\x"
    // has 10, so 11. WriteBool stores a 4-byte integer, and WriteFloat stores the 8-byte double as
    // binary. A missing value reports rdUnknown and size -1, which is why GetDataInfo and
    // ValueExists are expected true exactly when the size is not negative.
    for (const Case& c : {Case{"Name", rdString, 9}, Case{"Path", rdExpandString, 11}, Case{"Count", rdInteger, 4},
                          Case{"Flag", rdInteger, 4}, Case{"Ratio", rdBinary, 8}, Case{"Raw", rdBinary, 4},
                          Case{"Missing", rdUnknown, -1}}) {
        EXPECT_EQ(registry.GetDataType(c.name), c.type) << c.name;
        EXPECT_EQ(registry.GetDataSize(c.name), c.size) << c.name;
        TRegDataInfo info;
        EXPECT_EQ(registry.GetDataInfo(c.name, info), c.size >= 0) << c.name;
        EXPECT_EQ(registry.ValueExists(c.name), c.size >= 0) << c.name;
    }
    // Value names match without regard to case.
    EXPECT_EQ(registry.ReadString("name"), "Velmorin");
    EXPECT_EQ(registry.ReadString("Path"), "%windir%\\x");
    EXPECT_EQ(registry.ReadInteger("Count"), -5);
    EXPECT_TRUE(registry.ReadBool("Flag"));
    EXPECT_DOUBLE_EQ(registry.ReadFloat("Ratio"), 0.25);
    unsigned char back[8] = {};
    // ReadBinaryData returns the number of bytes actually stored (4), not the buffer size (8).
    EXPECT_EQ(registry.ReadBinaryData("Raw", back, sizeof back), 4);
    EXPECT_EQ(back[0], 0x95);
    // A missing value reads as empty text or zero bytes here, whereas ReadInteger and ReadFloat
    // raise for it in the next test.
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_EQ(registry.ReadBinaryData("Missing", back, sizeof back), 0);

    // DeleteValue reports whether anything was removed, so the second call is false. GetValueNames
    // then lists the remaining values in write order.
    EXPECT_TRUE(registry.DeleteValue("Flag"));
    EXPECT_FALSE(registry.DeleteValue("Flag"));
    TStringList names;
    registry.GetValueNames(&names);
    EXPECT_EQ(Items(names), (Strings{"Name", "Path", "Count", "Ratio", "Raw"}));
}

TEST_F(RegistryObjects, ReadingAnotherTypeRaises)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Types", true));
    registry.WriteString("Text", "12");
    registry.WriteString("Long", "a longer text");
    registry.WriteInteger("Number", 12);
    registry.WriteFloat("Real", 1.5);
    unsigned char buffer[16];
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* message;
    };
    // No conversion is tried: even the string "12" fails as an integer. A binary read into a
    // buffer smaller than the 8-byte real raises the same type message rather than filling the
    // buffer.
    const Case cases[] = {
        {"integer of a short string", [&] { registry.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
        {"integer of a long string", [&] { registry.ReadInteger("Long"); }, "Invalid data type for 'Long'"},
        {"integer of a real", [&] { registry.ReadInteger("Real"); }, "Invalid data type for 'Real'"},
        {"bool of a string", [&] { registry.ReadBool("Text"); }, "Invalid data type for 'Text'"},
        {"string of an integer", [&] { registry.ReadString("Number"); }, "Invalid data type for 'Number'"},
        {"real of an integer", [&] { registry.ReadFloat("Number"); }, "Invalid data type for 'Number'"},
        {"binary of a string", [&] { registry.ReadBinaryData("Text", buffer, 16); }, "Invalid data type for 'Text'"},
        {"binary into a short buffer", [&] { registry.ReadBinaryData("Real", buffer, 4); },
         "Invalid data type for 'Real'"},
        {"missing integer", [&] { registry.ReadInteger("None"); }, "Failed to get data for 'None'"},
        {"missing real", [&] { registry.ReadFloat("None"); }, "Failed to get data for 'None'"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the case description, since the same message repeats
        // across cases.
        SCOPED_TRACE(c.what);
        ExpectRaises(c.read, c.message);
    }
}

TEST_F(RegistryObjects, RefusedWritesRaise)
{
    TRegistry registry;
    // With no key open, a write has nowhere to go and raises.
    ExpectRaises([&] { registry.WriteString("NoKey", "x"); }, "Failed to set data for 'NoKey'");
    ASSERT_TRUE(registry.OpenKey("Software\\ReadOnly", true));
    // After the same key is reopened read-only, writes raise, and the refused write creates no
    // value.
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\ReadOnly"));
    ExpectRaises([&] { registry.WriteInteger("Count", 1); }, "Failed to set data for 'Count'");
    EXPECT_FALSE(registry.ValueExists("Count"));

    // Overwriting the registry's backing file with non-registry text makes the next CreateKey
    // fail. Its message quotes the path as it was passed, leading backslash included.
    WriteHostFile(RegistryFilePath(), "not a registry\n");
    ExpectRaises([&] { registry.CreateKey("\\Software\\New"); }, "Failed to create key \\Software\\New");
}

TEST_F(RegistryObjects, KeysAreCreatedListedAndDeletedWhole)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // CreateKey makes every missing key along the path, here Tree, B and Deep in one call.
    ASSERT_TRUE(registry.CreateKey("Software\\Tree\\B\\Deep"));
    ASSERT_TRUE(registry.CreateKey("\\Software\\Tree\\A"));
    EXPECT_EQ(registry.CurrentKey(), 0u) << "creating does not open";
    ASSERT_TRUE(registry.OpenKey("Software\\Tree", false));
    TStringList names;
    // Subkeys list in creation order, B before A. NumSubKeys counts direct children only, so Deep
    // under B is not counted and the total is 2.
    registry.GetKeyNames(&names);
    EXPECT_EQ(Items(names), (Strings{"B", "A"}));
    TRegKeyInfo info;
    ASSERT_TRUE(registry.GetKeyInfo(info));
    EXPECT_EQ(info.NumSubKeys, 2);
    EXPECT_EQ(info.NumValues, 0);

    // Deleting B removes its child Deep too. DeleteKey on a key that is already gone returns
    // false.
    EXPECT_TRUE(registry.DeleteKey("B"));
    EXPECT_FALSE(registry.KeyExists("B\\Deep"));
    EXPECT_TRUE(registry.DeleteKey("\\Software\\Tree"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Tree"));
    EXPECT_FALSE(registry.DeleteKey("\\Software\\Tree"));
}

TEST(RegistryObjectsOnNT, DeleteKeyTakesTheWholeTree)
{
    // Switches the machine description's system name to the NT one, then repeats whole-tree
    // deletion on a deeper tree than the default-machine test uses.
    std::string ini = DefaultMachineIni();
    ini.replace(ini.find("Windows 95"), 10, "Windows NT");
    const TTemporaryMachine machine(ini);
    TRegistry registry;
    ASSERT_TRUE(registry.CreateKey("Software\\Tree\\A\\B\\C"));
    ASSERT_TRUE(registry.CreateKey("Software\\Tree\\D"));
    EXPECT_TRUE(registry.DeleteKey("Software\\Tree"));
    EXPECT_FALSE(registry.KeyExists("Software\\Tree"));
}

TEST_F(RegistryObjects, AutoRunFlagStoredAsRawBytesOrInteger)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", true));
    // The check below relies on these four stored bytes reading back as the int32_t value 0x95.
    const unsigned char stored[] = {0x95, 0, 0, 0};
    registry.WriteBinaryData("NoDriveTypeAutoRun", stored, sizeof stored);
    int32_t value = 0;
    ASSERT_EQ(registry.GetDataType("NoDriveTypeAutoRun"), rdBinary);
    EXPECT_EQ(registry.ReadBinaryData("NoDriveTypeAutoRun", &value, sizeof value), 4);
    EXPECT_EQ(value & 0x20, 0x00) << "bit 0x20 clear: CD-ROM drives run automatically";
    // 0x95 is 1001 0101; setting bit 0x20 gives 1011 0101, which is 0xB5. WriteInteger replaces
    // the binary value with an integer one, as the type check then shows.
    registry.WriteInteger("NoDriveTypeAutoRun", value | 0x20);
    EXPECT_EQ(registry.GetDataType("NoDriveTypeAutoRun"), rdInteger);
    EXPECT_EQ(registry.ReadInteger("NoDriveTypeAutoRun"), 0xB5);
}

TEST_F(RegistryObjects, RegIniFileKeepsSectionsAsSubkeysAndNumbersAsText)
{
    // The constructor opens the given path as the current key. Each section is a subkey of it, and
    // each ident is a value inside that subkey.
    TRegIniFile ini("Software\\Quenmark\\Velmorin");
    EXPECT_EQ(ini.CurrentPath(), "Software\\Quenmark\\Velmorin");
    ini.WriteString("Global", "Proxy", "proxy.example");
    ini.WriteInteger("Global", "Count", 42);
    ini.WriteBool("Global", "AutoPlay", true);
    // An empty section writes straight into the file's own key, so Top is a value there and never
    // appears as a section below.
    ini.WriteString("", "Top", "level");
    // Section and ident names match without regard to case. A missing ident and a missing section
    // both give the default.
    EXPECT_EQ(ini.ReadString("GLOBAL", "proxy", ""), "proxy.example");
    EXPECT_EQ(ini.ReadString("Global", "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("Nowhere", "Proxy", "def"), "def");
    EXPECT_EQ(ini.ReadString("", "Top", ""), "level");
    EXPECT_EQ(ini.ReadInteger("Global", "Count", 0), 42);
    EXPECT_EQ(ini.ReadInteger("Global", "Proxy", 7), 7) << "text that is no number gives the default";
    EXPECT_TRUE(ini.ReadBool("Global", "AutoPlay", false));
    EXPECT_EQ(ini.CurrentPath(), "Software\\Quenmark\\Velmorin") << "the file's key stays current";

    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(Items(list), (Strings{"Global"}));
    ini.ReadSection("Global", &list);
    EXPECT_EQ(Items(list), (Strings{"Proxy", "Count", "AutoPlay"}));
    ini.ReadSectionValues("Global", &list);
    // Numbers and booleans are stored as text, so true reads back as 1 and Count as "42"; the
    // direct TRegistry check below confirms the string type.
    EXPECT_EQ(Items(list), (Strings{"Proxy=proxy.example", "Count=42", "AutoPlay=1"}));
    // ReadSection empties the list first: the missing section leaves it empty although it held
    // Global's idents just before.
    ini.ReadSection("Nowhere", &list);
    EXPECT_TRUE(Items(list).empty());

    TRegistry direct;
    ASSERT_TRUE(direct.OpenKey("Software\\Quenmark\\Velmorin\\Global", false));
    EXPECT_EQ(direct.GetDataType("Count"), rdString);
    EXPECT_EQ(direct.ReadString("Count"), "42");
    direct.WriteInteger("Dword", 9);
    EXPECT_EQ(ini.ReadInteger("Global", "Dword", 0), 9) << "an integer value reads too";

    // DeleteKey removes a single ident's value, while EraseSection removes the whole section
    // subkey.
    ini.DeleteKey("Global", "Proxy");
    EXPECT_EQ(ini.ReadString("Global", "Proxy", "gone"), "gone");
    ini.EraseSection("Global");
    EXPECT_FALSE(ini.KeyExists("Global"));
}

TEST_F(RegistryObjects, RegistryIniFileStoresTypedValues)
{
    TRegistryIniFile file("Software\\Quenmark\\Fendrel");
    // Every call below goes through this TCustomIniFile reference to file.
    TCustomIniFile& ini = file;
    ini.WriteInteger("Setup", "Count", 3);
    ini.WriteFloat("Setup", "Ratio", 0.5);
    ini.WriteBool("Setup", "Done", true);
    ini.WriteString("Setup", "Text", "2.25");
    EXPECT_EQ(ini.ReadInteger("Setup", "Count", 0), 3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Setup", "Ratio", 0), 0.5);
    // ReadFloat also parses a real that was written as text.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Setup", "Text", 0), 2.25) << "a real stored as text reads too";
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Setup", "Missing", 1.5), 1.5);
    EXPECT_TRUE(ini.ReadBool("Setup", "Done", false));
    EXPECT_TRUE(ini.SectionExists("setup"));
    EXPECT_TRUE(ini.ValueExists("Setup", "RATIO"));
    EXPECT_EQ(ini.FileName(), "Software\\Quenmark\\Fendrel");

    TRegistry direct;
    ASSERT_TRUE(direct.OpenKey("Software\\Quenmark\\Fendrel\\Setup", false));
    // Unlike TRegIniFile, values keep their types: the integer is rdInteger and the real is an
    // 8-byte binary.
    EXPECT_EQ(direct.GetDataType("Count"), rdInteger);
    EXPECT_EQ(direct.GetDataType("Ratio"), rdBinary);
    EXPECT_EQ(direct.GetDataSize("Ratio"), 8);

    // Because the integer kept its type, reading it as a string raises instead of converting.
    ExpectRaises([&] { ini.ReadString("Setup", "Count", ""); }, "Invalid data type for 'Count'");

    ini.WriteString("Names", "First", "a");
    // An empty string still creates a value, listed as "Second=". Sections list in creation order.
    ini.WriteString("Names", "Second", "");
    TStringList list;
    ini.ReadSectionValues("Names", &list);
    EXPECT_EQ(Items(list), (Strings{"First=a", "Second="}));
    ini.ReadSections(&list);
    EXPECT_EQ(Items(list), (Strings{"Setup", "Names"}));
    ini.DeleteKey("Names", "First");
    EXPECT_FALSE(ini.ValueExists("Names", "First"));
    ini.EraseSection("Setup");
    EXPECT_FALSE(ini.SectionExists("Setup"));
}

} // namespace
