/*
 * Implements the Reg* functions over handles from RegistryHandles and the shared registry of
 * RegistryStore. Reads go through Query, which joins the handle's key path with the subkey names
 * and calls ReadRegistryKey with a callback on the key found. Edits build a RegistryChange, and
 * Change checks the handle's access, fills in the key path and passes the change to EditRegistry.
 * OpenHandle uses both: it probes the key with a read, creates it with an edit only when it is
 * missing and creation was asked for, then opens a new handle on the joined path.
 */
#include "platform/win/kernel/RegistryApi.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/RegistryStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

namespace {

constexpr std::array<HKEY, 6> NumberedRoots{HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                                            HKEY_DYN_DATA,     HKEY_LOCAL_MACHINE,  HKEY_USERS};

LONG Result(DWORD error)
{
    return static_cast<LONG>(error);
}

// The names of a subkey path; nothing when the key would lie deeper than
// the registry allows.
std::optional<TRegistryPath> SubKeyNames(const RegistryHandle& base, const char* subKey)
{
    TRegistryPath names;
    for (const char* name = subKey ? subKey : ""; *name;) {
        const std::size_t length = std::strcspn(name, "\\");
        if (length > 0)
            names.emplace_back(name, length);
        // Steps past the name and, when one follows, its backslash, so the loop stops at the
        // terminating NUL.
        name += length + (name[length] ? 1 : 0);
    }
    // The handle's own depth counts too: a handle three keys deep with a two-name subkey makes
    // five.
    if (base.path.size() + names.size() > RegistryDocument::MaxDepth)
        return std::nullopt;
    return names;
}

TRegistryPath Joined(TRegistryPath path, const TRegistryPath& names)
{
    path.insert(path.end(), names.begin(), names.end());
    return path;
}

using TKeyRead = std::function<LONG(const RegistryKey&)>;

// Reads the key names below the handle's key (its parts named); a missing
// key gives ERROR_FILE_NOT_FOUND, or ERROR_KEY_DELETED when the handle's own
// key is gone.
LONG Query(HKEY key, const TRegistryPath& names, TRegistryKeyParts parts, const TKeyRead& read)
{
    const auto handle = FindRegistryHandle(key);
    if (!handle)
        return Result(ERROR_INVALID_HANDLE);
    bool found = false;
    // The callback gets null when the joined path does not exist; it then returns success and
    // leaves found false.
    const LONG error = ReadRegistryKey(Joined(handle->path, names), parts, [&](const RegistryKey* below) {
        found = below != nullptr;
        return found ? read(*below) : Result(ERROR_SUCCESS);
    });
    // An error from the read itself, or a key that was found, ends the query here.
    if (error != ERROR_SUCCESS || found)
        return error;
    // With no names, the missing key is the handle's own key.
    if (names.empty())
        return Result(ERROR_KEY_DELETED);
    // A subkey is missing, so the handle's own key is queried to tell the cases apart. That gives
    // ERROR_FILE_NOT_FOUND when the handle's key exists and ERROR_KEY_DELETED, through the
    // empty-names branch of this call, when it is gone.
    return Query(key, {}, TRegistryKeyParts::Values, [](const RegistryKey&) { return Result(ERROR_FILE_NOT_FOUND); });
}

LONG Query(HKEY key, TRegistryKeyParts parts, const TKeyRead& read)
{
    return Query(key, {}, parts, read);
}

// Applies change to the key of the handle; its key path is filled in here.
RegistryChangeResult Change(HKEY key, REGSAM needed, RegistryChange change)
{
    const auto handle = FindRegistryHandle(key);
    if (!handle)
        return RegistryChangeResult{Result(ERROR_INVALID_HANDLE)};
    // A needed mask of 0, as for creating and deleting keys, passes any open handle.
    if ((handle->access & needed) != needed)
        return RegistryChangeResult{Result(ERROR_ACCESS_DENIED)};
    // The key path is taken from the handle here, so callers build changes without one.
    change.key = handle->path;
    return EditRegistry(change);
}

LONG CopyData(const std::string& data, BYTE* out, DWORD* size)
{
    // Without a size pointer there is nowhere to report a size, so this is an error only when data
    // was asked for.
    if (!size)
        return Result(out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS);
    const auto needed = static_cast<DWORD>(data.size());
    // A null out only asks for the size. A buffer that is too short gets the needed size back with
    // ERROR_MORE_DATA and is left untouched.
    if (out && *size < needed) {
        *size = needed;
        return Result(ERROR_MORE_DATA);
    }
    if (out)
        std::memcpy(out, data.data(), data.size());
    *size = needed;
    return Result(ERROR_SUCCESS);
}

LONG CopyName(const std::string& name, char* out, DWORD* size)
{
    if (!out || !size)
        return Result(ERROR_INVALID_PARAMETER);
    // The size must leave room for the NUL: a 5-character name needs *size of at least 6, and on
    // success *size becomes 5. A short buffer leaves *size unchanged.
    if (name.size() + 1 > *size)
        return Result(ERROR_MORE_DATA);
    std::memcpy(out, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return Result(ERROR_SUCCESS);
}

void ClearClass(char* className, DWORD* classSize)
{
    // Keys carry no class, so the class comes back empty; the NUL is written only into a buffer of
    // at least one character.
    if (className && classSize && *classSize > 0)
        className[0] = '\0';
    if (classSize)
        *classSize = 0;
}

template <typename Value>
void Store(Value* out, Value value)
{
    if (out)
        *out = value;
}

bool RefusesKeysWithSubKeys()
{
    // Deleting a key that has subkeys is refused only on a machine of the NT kind.
    return Machine()->Settings().kind == TMachineKind::WindowsNT;
}

LONG OpenHandle(HKEY key, const char* subKey, REGSAM desired, HKEY* result, bool create, DWORD* disposition)
{
    if (!result)
        return Result(ERROR_INVALID_PARAMETER);
    *result = 0;
    const auto handle = FindRegistryHandle(key);
    if (!handle)
        return Result(ERROR_INVALID_HANDLE);
    const auto names = SubKeyNames(*handle, subKey);
    if (!names)
        return Result(ERROR_INVALID_PARAMETER);
    bool created = false;
    // A key that exists is opened without an edit, so opening one costs a
    // read (of that key alone) even when the caller may create it.
    LONG error = Query(key, *names, TRegistryKeyParts::Values, [](const RegistryKey&) { return Result(ERROR_SUCCESS); });
    // Any other error, such as ERROR_KEY_DELETED for the handle's own key, is returned without
    // creating anything.
    if (create && error == ERROR_FILE_NOT_FOUND) {
        RegistryChange change{TRegistryChangeKind::CreateKey};
        change.names = *names;
        // Whether the key counts as created follows the edit's changed flag, not the earlier read.
        const RegistryChangeResult made = Change(key, 0, std::move(change));
        error = made.error;
        created = made.changed;
    }
    if (error != ERROR_SUCCESS)
        return error;
    *result = OpenRegistryHandle(RegistryHandle{Joined(handle->path, *names), desired});
    Store(disposition, created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY);
    return error;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM desired, HKEY* result)
{
    return OpenHandle(key, subKey, desired, result, false, nullptr);
}

LONG RegOpenKeyA(HKEY key, const char* subKey, HKEY* result)
{
    return OpenHandle(key, subKey, KEY_ALL_ACCESS, result, false, nullptr);
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM desired, const void*, HKEY* result,
                     DWORD* disposition)
{
    return OpenHandle(key, subKey, desired, result, true, disposition);
}

LONG RegCreateKeyA(HKEY key, const char* subKey, HKEY* result)
{
    return OpenHandle(key, subKey, KEY_ALL_ACCESS, result, true, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    return Result(CloseRegistryHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

LONG RegFlushKey(HKEY key)
{
    return Result(FindRegistryHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

LONG RegDeleteKeyA(HKEY key, const char* subKey)
{
    const auto handle = FindRegistryHandle(key);
    if (!handle)
        return Result(ERROR_INVALID_HANDLE);
    const auto names = SubKeyNames(*handle, subKey);
    // An empty subkey (null, "" or only backslashes) would name the handle's own key, so it is
    // refused.
    if (!names || names->empty())
        return Result(ERROR_INVALID_PARAMETER);
    RegistryChange change{TRegistryChangeKind::DeleteKey};
    change.names = *names;
    change.refuseSubKeys = RefusesKeysWithSubKeys();
    return Change(key, 0, std::move(change)).error;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize)
{
    return Query(key, TRegistryKeyParts::Values, [&](const RegistryKey& found) {
        // Value names are matched with case folded by RegistryKey; a null name looks up the
        // default value.
        const RegistryValue* value = found.Value(valueName ? valueName : "");
        if (!value)
            return Result(ERROR_FILE_NOT_FOUND);
        // The type is stored before the copy, so a caller whose buffer is too short still learns
        // the type along with the size.
        Store(type, value->type);
        return CopyData(value->data, data, dataSize);
    });
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    // Null data with a zero size stores an empty value; assign is then given a length of 0.
    if (!data && dataSize > 0)
        return Result(ERROR_INVALID_PARAMETER);
    RegistryChange change{TRegistryChangeKind::SetValue};
    change.valueName = valueName ? valueName : "";
    change.type = type;
    change.data.assign(reinterpret_cast<const char*>(data), data ? dataSize : 0);
    return Change(key, KEY_SET_VALUE, std::move(change)).error;
}

LONG RegDeleteValueA(HKEY key, const char* valueName)
{
    RegistryChange change{TRegistryChangeKind::DeleteValue};
    change.valueName = valueName ? valueName : "";
    return Change(key, KEY_SET_VALUE, std::move(change)).error;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, char* className, DWORD* classSize,
                   FILETIME* lastWriteTime)
{
    return Query(key, TRegistryKeyParts::ValuesAndSubKeys, [&](const RegistryKey& found) {
        // Subkeys are indexed in stored order, so an index past the last gives ERROR_NO_MORE_ITEMS
        // and ends a loop that counts up from 0.
        if (index >= found.SubKeys().size())
            return Result(ERROR_NO_MORE_ITEMS);
        // No class or write time is kept, so both come back empty or zero.
        ClearClass(className, classSize);
        Store(lastWriteTime, FILETIME{});
        return CopyName(found.SubKeys()[index].Name(), name, nameSize);
    });
}

LONG RegEnumKeyA(HKEY key, DWORD index, char* name, DWORD nameSize)
{
    // Only the local copy of nameSize is passed, so the caller never sees the name length.
    return RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize)
{
    return Query(key, TRegistryKeyParts::Values, [&](const RegistryKey& found) {
        if (index >= found.Values().size())
            return Result(ERROR_NO_MORE_ITEMS);
        const RegistryValue& value = found.Values()[index];
        // A name that does not fit returns before the type or data are written.
        if (const LONG error = CopyName(value.name, valueName, valueNameSize); error != ERROR_SUCCESS)
            return error;
        Store(type, value.type);
        return CopyData(value.data, data, dataSize);
    });
}

LONG RegQueryInfoKeyA(HKEY key, char* className, DWORD* classSize, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLength,
                      DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptorSize, FILETIME* lastWriteTime)
{
    return Query(key, TRegistryKeyParts::ValuesAndSubKeys, [&](const RegistryKey& found) {
        // Lengths are the byte sizes of stored names and data, without a NUL; the default value's
        // empty name counts as 0.
        DWORD longestKey = 0;
        for (const RegistryKey& subKey : found.SubKeys())
            longestKey = std::max(longestKey, static_cast<DWORD>(subKey.Name().size()));
        DWORD longestName = 0;
        DWORD longestData = 0;
        for (const RegistryValue& value : found.Values()) {
            longestName = std::max(longestName, static_cast<DWORD>(value.name.size()));
            longestData = std::max(longestData, static_cast<DWORD>(value.data.size()));
        }
        ClearClass(className, classSize);
        Store(subKeys, static_cast<DWORD>(found.SubKeys().size()));
        Store(maxSubKeyLength, longestKey);
        Store(maxClassLength, DWORD{0});
        Store(values, static_cast<DWORD>(found.Values().size()));
        Store(maxValueNameLength, longestName);
        Store(maxValueLength, longestData);
        Store(securityDescriptorSize, DWORD{0});
        Store(lastWriteTime, FILETIME{});
        return Result(ERROR_SUCCESS);
    });
}

HKEY RegistryRootOfNumber(int32_t number)
{
    // Numbers out of range, negatives included, give 0, not a key.
    return number >= 0 && number < static_cast<int32_t>(NumberedRoots.size()) ? NumberedRoots[number] : 0;
}

int32_t RegistryRootNumber(HKEY root, int32_t defaultNumber)
{
    const auto found = std::find(NumberedRoots.begin(), NumberedRoots.end(), root);
    // The position in NumberedRoots is the number; for example, HKEY_LOCAL_MACHINE gives 4.
    return found == NumberedRoots.end() ? defaultNumber : static_cast<int32_t>(found - NumberedRoots.begin());
}
