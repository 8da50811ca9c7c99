/*
 * Exercises the registry functions against the registry file of the temporary machine set up by
 * the TemporaryWindows fixture. Key opens or creates a key and closes it at the end of its scope,
 * and SetString stores text with its terminating NUL. ReadValue asks for a value's size before
 * reading its bytes, so string results compare equal to text plus one NUL. The tests cover root
 * aliases, case rules, value types, short buffers, enumeration order, error codes, deletion on
 * both system kinds, a corrupt or read-only file, several processes at once, a file changed behind
 * an open key and how roots are numbered.
 */
#include "platform/win/kernel/RegistryApi.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TemporaryWindows.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Registry = TemporaryWindows;

// An open key, closed at the end of the scope.
class Key {
public:
    // Opens with RegOpenKeyA when create is false, so a missing key shows as an error instead of
    // being made; the error is kept for Error().
    Key(HKEY root, const char* path, bool create = true)
    {
        error_ = create ? RegCreateKeyA(root, path, &key_) : RegOpenKeyA(root, path, &key_);
    }
    ~Key()
    {
        // The handle stays 0 when opening failed, and then nothing is closed.
        if (key_)
            RegCloseKey(key_);
    }
    // Copying is removed so that one handle is never closed twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Converts to HKEY, so a Key or a temporary Key goes straight into the registry calls.
    operator HKEY() const { return key_; }
    LONG Error() const { return error_; }

private:
    HKEY key_ = 0;
    LONG error_;
};

LONG SetString(HKEY key, const char* name, const std::string& text, DWORD type = REG_SZ)
{
    // The size counts the NUL, so abcdef is stored as 7 bytes.
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

// The value's type and bytes, or the error.
struct Read {
    LONG error;
    DWORD type = REG_NONE;
    std::string data;
};

Read ReadValue(HKEY key, const char* name)
{
    DWORD size = 0;
    // A first call with no buffer returns the size; the type is filled in only by the second call.
    Read read{RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size), REG_NONE, {}};
    if (read.error != ERROR_SUCCESS)
        return read;
    // The string takes the stored bytes exactly, NUL included.
    read.data.resize(size);
    read.error = RegQueryValueExA(key, name, nullptr, &read.type, reinterpret_cast<BYTE*>(read.data.data()), &size);
    return read;
}

TEST_F(Registry, RootsAreTheWindows95Views)
{
    struct Case {
        HKEY alias;
        HKEY root;
        const char* path;
    };
    // Each alias writes through one handle, and the test reads through the root and path the alias
    // stands for.
    const Case cases[] = {
        {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, "Software\\Classes"},
        {HKEY_CURRENT_USER, HKEY_USERS, ".Default"},
        {HKEY_CURRENT_CONFIG, HKEY_LOCAL_MACHINE, "Config\\0001"},
    };
    for (const Case& c : cases) {
        {
            const Key written(c.alias, "AudioCD\\Shell");
            ASSERT_EQ(written.Error(), ERROR_SUCCESS);
            // A null name sets the key's default value.
            ASSERT_EQ(SetString(written, nullptr, "play"), ERROR_SUCCESS);
        }
        const Key read(c.root, (std::string(c.path) + "\\AudioCD\\Shell").c_str(), false);
        ASSERT_EQ(read.Error(), ERROR_SUCCESS) << c.path;
        // An empty name reads that default value.
        EXPECT_EQ(ReadValue(read, "").data, "play\0"s) << c.path;
    }
    // The file stores the key under its real root, with the default value written as @.
    EXPECT_NE(
        ReadHostFile(RegistryFilePath()).find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\AudioCD\\Shell]\n@=sz:\"play\"\n"),
        std::string::npos);
    HKEY dynamic = 0;
    // HKEY_DYN_DATA opens with no subkey and can be closed.
    EXPECT_EQ(RegOpenKeyExA(HKEY_DYN_DATA, nullptr, 0, KEY_READ, &dynamic), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(dynamic), ERROR_SUCCESS);
}

// Each machine has its registry in its own folder: a program that is moved
// to another machine and back reads and writes the registry of the machine
// it is on.
TEST_F(Registry, TheRegistryIsTheCurrentMachines)
{
    // The temporary Key is closed at the end of the full expression, so each call opens the key on
    // whatever machine is current.
    const auto set = [](const std::string& text) {
        return SetString(Key(HKEY_LOCAL_MACHINE, "SOFTWARE"), "Which", text);
    };
    const auto value = [] {
        const Read read = ReadValue(Key(HKEY_LOCAL_MACHINE, "SOFTWARE"), "Which");
        return read.error == ERROR_SUCCESS ? read.data : "<none>"s;
    };
    const std::filesystem::path first = RegistryFilePath();
    ASSERT_EQ(set("first"), ERROR_SUCCESS);
    {
        // While other exists, its registry is a separate file in which Which is missing. Once it
        // goes, the first machine's file is used again.
        const TTemporaryMachine other;
        EXPECT_EQ(value(), "<none>");
        ASSERT_EQ(set("other"), ERROR_SUCCESS);
        EXPECT_NE(RegistryFilePath(), first);
        EXPECT_TRUE(std::filesystem::exists(RegistryFilePath()));
        EXPECT_EQ(value(), "other"s + '\0');
    }
    EXPECT_EQ(RegistryFilePath(), first);
    EXPECT_EQ(value(), "first"s + '\0');
}

TEST_F(Registry, KeysAndValuesIgnoreCaseAndKeepIt)
{
    {
        // Leading and trailing backslashes are accepted here, and a doubled one in the open below,
        // with the path matching regardless of case.
        const Key key(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs\\");
        ASSERT_EQ(SetString(key, "C:\\WINDOWS\\SYSTEM\\Thing.dll", "1"), ERROR_SUCCESS);
    }
    const Key key(HKEY_LOCAL_MACHINE, "software\\\\microsoft\\windows\\currentversion\\shareddlls", false);
    ASSERT_EQ(key.Error(), ERROR_SUCCESS);
    // The value name also matches regardless of case.
    EXPECT_EQ(ReadValue(key, "c:\\windows\\system\\THING.DLL").data, "1\0"s);
    char name[64];
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // Enumeration returns names as first written, not as later looked up.
    EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\Thing.dll");
    const Key parent(HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT", false);
    ASSERT_EQ(RegEnumKeyA(parent, 0, name, sizeof name), ERROR_SUCCESS);
    // The intermediate keys made by the create keep the case of that path.
    EXPECT_STREQ(name, "Windows");
}

TEST_F(Registry, TypedValuesComeBackAsWritten)
{
    const Key key(HKEY_CURRENT_USER, "Software\\Velmorin");
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
    };
    // Every type is stored and returned byte for byte, the empty binary value included. Strings
    // and multi-strings carry their NULs because the size passed counts them.
    const Case cases[] = {
        {"String", REG_SZ, "text\0"s},           {"Expand", REG_EXPAND_SZ, "%windir%\\x\0"s},
        {"Binary", REG_BINARY, "\x00\x01\xFF"s}, {"Number", REG_DWORD, "\x95\x00\x00\x00"s},
        {"Multi", REG_MULTI_SZ, "a\0bc\0\0"s},   {"Empty", REG_BINARY, ""},
    };
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    for (const Case& c : cases) {
        const Read read = ReadValue(key, c.name);
        EXPECT_EQ(read.error, ERROR_SUCCESS) << c.name;
        EXPECT_EQ(read.type, c.type) << c.name;
        EXPECT_EQ(read.data, c.data) << c.name;
    }
    // number matches Number regardless of case, so this overwrites it.
    ASSERT_EQ(SetString(key, "number", "now a string"), ERROR_SUCCESS);
    EXPECT_EQ(ReadValue(key, "Number").type, REG_SZ) << "a write replaces the type";
}

TEST_F(Registry, QueriesReportSizesAndShortBuffers)
{
    const Key key(HKEY_LOCAL_MACHINE, "Software\\Test");
    ASSERT_EQ(SetString(key, "Name", "abcdef"), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // 7 is abcdef plus its NUL.
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_SZ);
    char buffer[8] = "#######";
    // A size too small for the data yields ERROR_MORE_DATA, sets size to the 7 bytes needed and
    // leaves the buffer as it was.
    size = 3;
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(buffer, "#######");
    // A data buffer without a size is refused.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
        << "a default value never set is missing";

    char name[4];
    DWORD nameSize = sizeof name;
    // Four bytes cannot hold Name and its NUL, so the name alone is too long.
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Five bytes fit the name, but the 2-byte data buffer does not, and the needed data size comes
    // back as 7.
    nameSize = 5;
    char longer[5];
    size = 2;
    EXPECT_EQ(RegEnumValueA(key, 0, longer, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    // Index 1 is past the single value.
    EXPECT_EQ(RegEnumValueA(key, 1, longer, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Registry, EnumerationAndInfoFollowCreationOrder)
{
    const Key key(HKEY_LOCAL_MACHINE, "Software\\Order");
    // Subkeys are made in an order that is not alphabetical.
    for (const char* sub : {"Zeta", "Alpha", "LongerName"})
        ASSERT_EQ(Key(key, sub).Error(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "b", "12345"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "aaa", "1"), ERROR_SUCCESS);

    std::vector<std::string> names;
    char name[32];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        FILETIME time{1, 1};
        const LONG error = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, &time);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(error, ERROR_SUCCESS);
        // The reported size is the name's length without its NUL.
        EXPECT_EQ(size, std::strlen(name));
        names.emplace_back(name);
    }
    // Enumeration follows creation order.
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Alpha", "LongerName"}));
    // 4 bytes cannot hold Zeta and its NUL.
    DWORD small = 4;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // 10 is the length of LongerName, maxName 3 is aaa and maxData 6 is 12345 with its NUL: name
    // lengths exclude the NUL while data sizes include it.
    EXPECT_EQ(maxSubKey, 10u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 3u);
    EXPECT_EQ(maxData, 6u);
}

TEST_F(Registry, ErrorsAsWindowsGivesThem)
{
    // The handle starts non-zero to show that a failed open sets it to 0.
    HKEY result = 0x1234;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Missing", 0, KEY_READ, &result), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(result, 0u);
    // The test expects 0x4242 to be a handle the registry never handed out.
    EXPECT_EQ(RegOpenKeyA(0x4242, "x", &result), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(0x4242), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Predefined roots can be flushed and closed without error.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    const Key key(HKEY_LOCAL_MACHINE, "Software\\Errors");
    EXPECT_EQ(RegDeleteValueA(key, "none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(key, "none"), ERROR_FILE_NOT_FOUND);
    // An empty subkey name for deletion is refused.
    EXPECT_EQ(RegDeleteKeyA(key, ""), ERROR_INVALID_PARAMETER);
    // Null data with a non-zero size is refused.
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);

    HKEY readOnly = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Errors", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // A handle opened with KEY_READ refuses writes and deletes.
    EXPECT_EQ(SetString(readOnly, "x", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "x"), ERROR_ACCESS_DENIED);

    // Deleting the key through the root makes both handles still open on it fail with
    // ERROR_KEY_DELETED, while closing them still works.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Errors"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, "x", "y"), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadValue(readOnly, "x").error, ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE) << "a closed handle is never valid again";
}

TEST_F(Registry, CreatingTellsNewFromExistingAndDeletingTakesTheTree)
{
    HKEY key = 0;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tree\\A\\B", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // The first create makes every missing key down to B.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetString(key, "v", "1"), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\tree\\a\\b", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // Opening the same path in another case reports an existing key.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    // On this fixture's system kind, deleting a key also deletes its subkeys and values.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), ERROR_SUCCESS);
    EXPECT_EQ(Key(HKEY_LOCAL_MACHINE, "Software\\Tree\\A", false).Error(), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryOnNT, KeysWithSubKeysAreNotDeleted)
{
    std::string ini = DefaultMachineIni();
    // Replaces the system name in the default machine ini to make an NT machine.
    ini.replace(ini.find("Windows 95"), 10, "Windows NT");
    const TTemporaryMachine machine(ini);
    ASSERT_EQ(Key(HKEY_LOCAL_MACHINE, "Software\\Tree\\Leaf").Error(), ERROR_SUCCESS);
    // On NT a key with subkeys cannot be deleted, and once the leaf is gone the parent can be.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree\\Leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), ERROR_SUCCESS);
}

TEST_F(Registry, ACorruptFileIsReportedAndLeftAlone)
{
    // The quoted value never closes, so the file cannot be parsed.
    const std::string corrupt = "[HKEY_USERS]\n\"x\"=sz:\"unterminated\n";
    WriteHostFile(RegistryFilePath(), corrupt);
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyA(HKEY_USERS, "", &key), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegCreateKeyA(HKEY_USERS, "New", &key), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(SetString(HKEY_USERS, "y", "z"), ERROR_REGISTRY_CORRUPT);
    // Every call reports ERROR_REGISTRY_CORRUPT, and none of them rewrites the file.
    EXPECT_EQ(ReadHostFile(RegistryFilePath()), corrupt);
}

TEST_F(Registry, ChangesByOtherProcessesAreSeenAndNoneIsLost)
{
    constexpr int Processes = 4;
    constexpr int ValuesEach = 25;
    // The shared key is opened before the children run and used from each of them.
    const Key shared(HKEY_LOCAL_MACHINE, "Software\\Shared");
    // Each of four children sets 25 values and creates a subkey of the same name, so values and
    // keys change in the file at once.
    RunInChildProcesses(Processes, [&](int p) {
        bool ok = true;
        for (int v = 0; v < ValuesEach; ++v) {
            const std::string name = "P" + std::to_string(p) + "V" + std::to_string(v);
            ok = SetString(shared, name.c_str(), name) == ERROR_SUCCESS && ok;
            HKEY sub = 0;
            ok = RegCreateKeyA(shared, name.c_str(), &sub) == ERROR_SUCCESS && ok;
            RegCloseKey(sub);
        }
        return ok;
    });
    // Every value and every subkey from every child must exist afterwards.
    for (int p = 0; p < Processes; ++p)
        for (int v = 0; v < ValuesEach; ++v) {
            const std::string name = "P" + std::to_string(p) + "V" + std::to_string(v);
            EXPECT_EQ(ReadValue(shared, name.c_str()).data, name + '\0');
            EXPECT_EQ(Key(shared, name.c_str(), false).Error(), ERROR_SUCCESS) << name;
        }
}

TEST_F(Registry, AFileReplacedBehindAKeptRegistryIsReadAgain)
{
    const Key key(HKEY_LOCAL_MACHINE, "Software\\Kept");
    ASSERT_EQ(SetString(key, "v", "old"), ERROR_SUCCESS);
    ASSERT_EQ(ReadValue(key, "v").data, "old\0"s);
    // The value is edited in the file text itself, keeping the file's size.
    std::string text = ReadHostFile(RegistryFilePath());
    text.replace(text.find("\"old\""), 5, "\"new\"");
    const auto written = std::filesystem::last_write_time(RegistryFilePath());
    WriteHostFile(RegistryFilePath(), text); // same size and inode, written in place
    // The write time moves one second past the recorded one.
    std::filesystem::last_write_time(RegistryFilePath(), written + std::chrono::seconds(1));
    // The open key reads the new text.
    EXPECT_EQ(ReadValue(key, "v").data, "new\0"s);
    EXPECT_EQ(SetString(key, "w", "x"), ERROR_SUCCESS);
    // A write of another value must not bring back the old v.
    EXPECT_EQ(ReadValue(key, "v").data, "new\0"s);
}

TEST_F(Registry, AReadOnlyFileRefusesChangesAndStaysAsItWas)
{
    const Key key(HKEY_LOCAL_MACHINE, "Software\\Locked");
    ASSERT_EQ(SetString(key, "v", "old"), ERROR_SUCCESS);
    const std::string before = ReadHostFile(RegistryFilePath());
    // Only the owner's read permission remains.
    std::filesystem::permissions(RegistryFilePath(), std::filesystem::perms::owner_read);
    EXPECT_EQ(SetString(key, "v", "new"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHostFile(RegistryFilePath()), before);
    // The failed write leaves the file and the value as they were.
    EXPECT_EQ(ReadValue(key, "v").data, "old\0"s);
}

TEST_F(Registry, RootKeysExistOnAFreshMachine)
{
    // ReadRegistry hands the parsed registry to the callback, and a fresh machine already has the
    // two real roots.
    ReadRegistry([](const RegistryDocument& registry) {
        for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_USERS"})
            EXPECT_NE(registry.Find({root}), nullptr) << root;
        return ERROR_SUCCESS;
    });
}

TEST(RegistryRoots, NumberedAsTheInstallerStoresThem)
{
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                          HKEY_DYN_DATA,     HKEY_LOCAL_MACHINE,  HKEY_USERS};
    // Numbers 0 to 5 map to the roots in the order listed, in both directions.
    for (int32_t number = 0; number < 6; ++number) {
        EXPECT_EQ(RegistryRootOfNumber(number), roots[number]);
        EXPECT_EQ(RegistryRootNumber(roots[number], -1), number);
    }
    // Numbers out of range give a null root, and an unknown handle gives the fallback passed in.
    EXPECT_EQ(RegistryRootOfNumber(6), 0u);
    EXPECT_EQ(RegistryRootOfNumber(-1), 0u);
    EXPECT_EQ(RegistryRootNumber(0x1000, 4), 4);
    // The predefined handles have the standard Windows values: 0x80000000 for HKEY_CLASSES_ROOT,
    // then one and two above it.
    EXPECT_EQ(static_cast<int32_t>(HKEY_CLASSES_ROOT), -2147483647 - 1);
    EXPECT_EQ(static_cast<int32_t>(HKEY_CURRENT_USER), -2147483647);
    EXPECT_EQ(static_cast<int32_t>(HKEY_LOCAL_MACHINE), -2147483646);
}

} // namespace
