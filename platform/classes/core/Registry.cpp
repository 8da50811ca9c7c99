/*
 * Maps the platform registry calls onto TRegistry, which owns one open current key and its path
 * below a root key, and onto two INI-style views. GetKey resolves a path against the root or the
 * current key, and ChangeKey swaps the opened handle in only once it exists, closing the old one.
 * Typed reads ask for type and size through GetDataInfo, and ReadTyped copies only on an exact
 * match; writes go through PutData and raise when refused. TRegIniFile lends a section's subkey to
 * the current key for one call at a time, and TRegistryIniFile forwards to a TRegIniFile it owns.
 */
#include "platform/classes/core/Registry.h"

#include "platform/classes/core/StringsFill.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/RegistryApi.h"

#include <vector>

namespace {

// An empty key counts as relative, so it resolves to the base key itself.
bool IsRelative(const std::string& key)
{
    return key.empty() || key[0] != '\\';
}

std::string WithoutLeadingBackslash(const std::string& key)
{
    return IsRelative(key) ? key : key.substr(1);
}

// Any registry type other than these four maps to rdUnknown.
TRegDataType RegDataOf(DWORD type)
{
    switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

DWORD DataTypeOf(TRegDataType regData)
{
    switch (regData) {
    case rdString: return REG_SZ;
    case rdExpandString: return REG_EXPAND_SZ;
    case rdInteger: return REG_DWORD;
    case rdBinary: return REG_BINARY;
    // rdUnknown is written as REG_NONE.
    default: return REG_NONE;
    }
}

ERegistryException ValueError(const char* what, const std::string& name)
{
    // Builds messages such as "Invalid data type for 'Width'".
    return ERegistryException(std::string(what) + " '" + name + "'");
}

// The names given by an enumeration call for indexes 0, 1, ... with a buffer
// of maxLength + 1 characters, up to the first failure.
std::vector<std::string> EnumeratedNames(int32_t count, int32_t maxLength,
                                         const std::function<LONG(DWORD index, char* name, DWORD* size)>& enumerate)
{
    std::vector<std::string> names;
    // The maximum length reported by RegQueryInfoKey leaves out the terminating null, hence the
    // extra character.
    std::vector<char> buffer(static_cast<std::size_t>(maxLength) + 1);
    for (int32_t index = 0; index < count; ++index) {
        // Reset on each pass because the enumeration call overwrites size with the length of the
        // name it returned.
        auto size = static_cast<DWORD>(buffer.size());
        // Any failure ends the walk and keeps the names gathered so far.
        if (enumerate(static_cast<DWORD>(index), buffer.data(), &size) != ERROR_SUCCESS)
            break;
        names.emplace_back(buffer.data(), size);
    }
    return names;
}

// Deletes every key below key, deepest first, so that no platform refuses a
// key for having subkeys.
void DeleteSubKeys(HKEY key)
{
    DWORD count = 0;
    DWORD maxLength = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // All names are gathered before anything is deleted, so that removing keys does not shift the
    // indexes the enumeration walks.
    const auto names = EnumeratedNames(
        static_cast<int32_t>(count), static_cast<int32_t>(maxLength), [&](DWORD index, char* name, DWORD* size) {
            return RegEnumKeyExA(key, index, name, size, nullptr, nullptr, nullptr, nullptr);
        });
    for (const std::string& name : names) {
        HKEY subKey = 0;
        // A subkey that can't be opened is still passed to RegDeleteKeyA below, with its own
        // subkeys left in place.
        if (RegOpenKeyA(key, name.c_str(), &subKey) == ERROR_SUCCESS) {
            DeleteSubKeys(subKey);
            RegCloseKey(subKey);
        }
        RegDeleteKeyA(key, name.c_str());
    }
}

} // namespace

TRegistry::~TRegistry()
{
    // Only the current key handle is released; the root key is not closed here.
    CloseKey();
}

void TRegistry::SetRootKey(HKEY Value)
{
    // Setting the same root keeps the open key; a different root closes it, since the current key
    // and path belong to the old root.
    if (Value == rootKey_)
        return;
    CloseKey();
    rootKey_ = Value;
}

HKEY TRegistry::BaseKey(bool relative) const
{
    // With "Software\App" open, "Sub" resolves below it and "\Sub" below the root; with nothing
    // open both resolve below the root.
    return currentKey_ != 0 && relative ? currentKey_ : rootKey_;
}

HKEY TRegistry::GetKey(const std::string& Key, bool CanCreate, REGSAM Access)
{
    const std::string path = WithoutLeadingBackslash(Key);
    const HKEY base = BaseKey(IsRelative(Key));
    HKEY result = 0;
    // RegCreateKeyExA is used only for a non-empty path; an empty one reopens the base key itself.
    if (CanCreate && !path.empty())
        RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr, &result, nullptr);
    else
        RegOpenKeyExA(base, path.c_str(), 0, Access, &result);
    // Return codes are dropped, and callers treat a result of 0 as failure.
    return result;
}

bool TRegistry::ChangeKey(const std::string& Key, HKEY opened)
{
    // A failed open leaves the current key and path untouched.
    if (opened == 0)
        return false;
    std::string path = WithoutLeadingBackslash(Key);
    if (currentKey_ != 0 && IsRelative(Key))
        path = path.empty() ? currentPath_ : currentPath_ + "\\" + path;
    // CloseKey clears currentPath_, which is why the new path is computed before it.
    CloseKey();
    currentKey_ = opened;
    currentPath_ = path;
    return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
    return ChangeKey(Key, GetKey(Key, CanCreate));
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key)
{
    // The handle has only KEY_READ access, so writes through it are refused and PutData raises.
    return ChangeKey(Key, GetKey(Key, false, KEY_READ));
}

void TRegistry::CloseKey()
{
    if (currentKey_ == 0)
        return;
    RegCloseKey(currentKey_);
    currentKey_ = 0;
    currentPath_.clear();
}

bool TRegistry::KeyExists(const std::string& Key)
{
    // Opened only to test for the key, then released; the current key is unchanged.
    const HKEY key = GetKey(Key, false, KEY_READ);
    if (key != 0)
        RegCloseKey(key);
    return key != 0;
}

bool TRegistry::CreateKey(const std::string& Key)
{
    const HKEY key = GetKey(Key, true);
    if (key == 0)
        throw ERegistryException("Failed to create key " + Key);
    // The new key is closed at once and does not become current; the method returns true or
    // raises, never false.
    RegCloseKey(key);
    return true;
}

bool TRegistry::DeleteKey(const std::string& Key)
{
    const std::string path = WithoutLeadingBackslash(Key);
    // "" and "\" would name the base key itself, so they are refused.
    if (path.empty())
        return false;
    // The subkeys are removed first through a separate handle; the key itself is then deleted from
    // the same base GetKey resolved.
    if (const HKEY doomed = GetKey(Key, false)) {
        DeleteSubKeys(doomed);
        RegCloseKey(doomed);
    }
    return RegDeleteKeyA(BaseKey(IsRelative(Key)), path.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value)
{
    // Reset first, so a failed query, as with no key open, reports zero counts; GetKeyNames and
    // GetValueNames rely on this to produce empty lists.
    Value = TRegKeyInfo{};
    DWORD subKeys = 0, maxSubKeyLength = 0, values = 0, maxValueNameLength = 0, maxDataLength = 0;
    if (RegQueryInfoKeyA(currentKey_, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLength, nullptr, &values,
                         &maxValueNameLength, &maxDataLength, nullptr, &Value.FileTime) != ERROR_SUCCESS)
        return false;
    Value.NumSubKeys = static_cast<int32_t>(subKeys);
    Value.MaxSubKeyLen = static_cast<int32_t>(maxSubKeyLength);
    Value.NumValues = static_cast<int32_t>(values);
    // MaxValueLen holds the longest value name; MaxDataLen holds the size of the largest data.
    Value.MaxValueLen = static_cast<int32_t>(maxValueNameLength);
    Value.MaxDataLen = static_cast<int32_t>(maxDataLength);
    return true;
}

bool TRegistry::HasSubKeys()
{
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings)
{
    TRegKeyInfo info;
    // The result is ignored; on failure the zeroed counts give an empty list.
    GetKeyInfo(info);
    ReplaceStrings(Strings,
                   EnumeratedNames(info.NumSubKeys, info.MaxSubKeyLen, [&](DWORD index, char* name, DWORD* size) {
                       return RegEnumKeyExA(currentKey_, index, name, size, nullptr, nullptr, nullptr, nullptr);
                   }));
}

void TRegistry::GetValueNames(TStrings* Strings)
{
    TRegKeyInfo info;
    GetKeyInfo(info);
    ReplaceStrings(Strings, EnumeratedNames(info.NumValues, info.MaxValueLen, [&](DWORD index, char* name, DWORD* size) {
                       return RegEnumValueA(currentKey_, index, name, size, nullptr, nullptr, nullptr, nullptr);
                   }));
}

bool TRegistry::GetDataInfo(const std::string& ValueName, TRegDataInfo& Value)
{
    Value = TRegDataInfo{};
    DWORD type = REG_NONE;
    DWORD size = 0;
    // With no buffer, only the type and byte size are asked for; a string stored by WriteString
    // counts its terminating null.
    if (RegQueryValueExA(currentKey_, ValueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    Value.RegData = RegDataOf(type);
    Value.DataSize = static_cast<int32_t>(size);
    return true;
}

int32_t TRegistry::GetDataSize(const std::string& ValueName)
{
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const std::string& ValueName)
{
    TRegDataInfo info;
    // A missing value reads as rdUnknown.
    GetDataInfo(ValueName, info);
    return info.RegData;
}

bool TRegistry::ValueExists(const std::string& Name)
{
    TRegDataInfo info;
    return GetDataInfo(Name, info);
}

bool TRegistry::DeleteValue(const std::string& Name)
{
    return RegDeleteValueA(currentKey_, Name.c_str()) == ERROR_SUCCESS;
}

void TRegistry::ReadTyped(const std::string& Name, TRegDataType expected, void* Buffer, int32_t Size)
{
    TRegDataInfo info;
    if (!GetDataInfo(Name, info))
        throw ValueError("Failed to get data for", Name);
    // Both type and size must match, so an integer read of a 2-byte value, or a float read of a
    // 4-byte binary value, raises instead of filling part of the buffer.
    if (info.RegData != expected || info.DataSize != Size)
        throw ValueError("Invalid data type for", Name);
    auto size = static_cast<DWORD>(Size);
    if (RegQueryValueExA(currentKey_, Name.c_str(), nullptr, nullptr, static_cast<BYTE*>(Buffer), &size) !=
        ERROR_SUCCESS)
        throw ValueError("Failed to get data for", Name);
}

std::string TRegistry::ReadString(const std::string& Name)
{
    TRegDataInfo info;
    // Missing and zero-length values read as "" without raising.
    if (!GetDataInfo(Name, info) || info.DataSize <= 0)
        return "";
    if (info.RegData != rdString && info.RegData != rdExpandString)
        throw ValueError("Invalid data type for", Name);
    std::string text(static_cast<std::size_t>(info.DataSize), '\0');
    ReadTyped(Name, info.RegData, text.data(), info.DataSize);
    // Cuts at the first null: "abc" stored with DataSize 4 reads back as "abc"; text with no null
    // is kept whole.
    return text.substr(0, text.find('\0'));
}

int32_t TRegistry::ReadInteger(const std::string& Name)
{
    int32_t value = 0;
    ReadTyped(Name, rdInteger, &value, sizeof value);
    return value;
}

bool TRegistry::ReadBool(const std::string& Name)
{
    // Any non-zero DWORD reads as true.
    return ReadInteger(Name) != 0;
}

double TRegistry::ReadFloat(const std::string& Name)
{
    double value = 0;
    // Needs exactly 8 bytes of REG_BINARY, the form WriteFloat stores.
    ReadTyped(Name, rdBinary, &value, sizeof value);
    return value;
}

int32_t TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int32_t BufSize)
{
    TRegDataInfo info;
    if (!GetDataInfo(Name, info))
        return 0;
    // Unmapped types are accepted as well as binary; a value larger than BufSize raises rather
    // than being truncated.
    if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > BufSize)
        throw ValueError("Invalid data type for", Name);
    // Passing the value's own type and size lets ReadTyped's exact-match check pass.
    ReadTyped(Name, info.RegData, Buffer, info.DataSize);
    return info.DataSize;
}

void TRegistry::PutData(const std::string& Name, const void* Buffer, int32_t BufSize, TRegDataType RegData)
{
    if (RegSetValueExA(currentKey_, Name.c_str(), 0, DataTypeOf(RegData), static_cast<const BYTE*>(Buffer),
                       static_cast<DWORD>(BufSize)) != ERROR_SUCCESS)
        throw ValueError("Failed to set data for", Name);
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
    // The size includes the terminating null, so "abc" is stored as 4 bytes.
    PutData(Name, Value.c_str(), static_cast<int32_t>(Value.size() + 1), rdString);
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value)
{
    PutData(Name, Value.c_str(), static_cast<int32_t>(Value.size() + 1), rdExpandString);
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value)
{
    PutData(Name, &Value, sizeof Value, rdInteger);
}

void TRegistry::WriteBool(const std::string& Name, bool Value)
{
    WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(const std::string& Name, double Value)
{
    PutData(Name, &Value, sizeof Value, rdBinary);
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int32_t BufSize)
{
    PutData(Name, Buffer, BufSize, rdBinary);
}

TRegIniFile::TRegIniFile(std::string FileName) : fileName_(std::move(FileName))
{
    // If this fails no key is current, and relative section paths then resolve below
    // HKEY_CURRENT_USER.
    OpenKey(fileName_, true);
}

bool TRegIniFile::InSection(const std::string& Section, bool CanCreate, const std::function<void()>& use)
{
    // An empty section runs use against the current key, without opening anything.
    if (Section.empty()) {
        use();
        return true;
    }
    // Section resolves relative to the current key, which is the file's key.
    const HKEY sectionKey = GetKey(Section, CanCreate);
    if (sectionKey == 0)
        return false;
    // Puts the file's key back and closes the section's, also when use raises.
    class Restore {
    public:
        Restore(TRegIniFile& file, HKEY section) : file_(file), previous_(file.CurrentKey()), section_(section)
        {
            // SetCurrentKey does not close the file's key, which has to stay open to be restored.
            file_.SetCurrentKey(section_);
        }
        ~Restore()
        {
            // The file's key is put back before the section's key is closed, so the current key
            // never refers to a closed handle.
            file_.SetCurrentKey(previous_);
            RegCloseKey(section_);
        }
        // A copy would close the section key a second time.
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;

    private:
        TRegIniFile& file_;
        HKEY previous_;
        HKEY section_;
    } restore(*this, sectionKey);
    use();
    return true;
}

void TRegIniFile::WriteInSection(const std::string& Section, const std::string& Ident,
                                 const std::function<void()>& write)
{
    // WriteInSection raises only when the section can't be made; a refused write raises from
    // PutData inside write.
    if (!InSection(Section, true, write))
        throw ValueError("Failed to set data for", Ident);
}

std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default)
{
    std::string result = Default;
    // A missing section or ident leaves Default; inside the lambda, ReadString is TRegistry's
    // one-argument overload.
    InSection(Section, false, [&] {
        if (ValueExists(Ident))
            result = ReadString(Ident);
    });
    return result;
}

void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    WriteInSection(Section, Ident, [&] { WriteString(Ident, Value); });
}

int32_t TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default)
{
    int32_t result = Default;
    InSection(Section, false, [&] {
        if (!ValueExists(Ident))
            return;
        // A string such as "42" is parsed, giving Default when StrToIntDef can't read it; any
        // other type goes through TRegistry::ReadInteger, which raises unless it is a 4-byte
        // DWORD.
        result = GetDataType(Ident) == rdString ? StrToIntDef(ReadString(Ident), Default) : ReadInteger(Ident);
    });
    return result;
}

void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    // Stored as decimal text, so 42 becomes the string "42".
    WriteString(Section, Ident, IntToStr(Value));
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default)
{
    // Default passes through as 1 or 0, so a missing value gives it back; a stored "0" is false
    // and any other number true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const std::string& Section, TStrings* Strings)
{
    // A section that can't be opened clears Strings instead of leaving its old contents.
    if (!InSection(Section, false, [&] { GetValueNames(Strings); }))
        ReplaceStrings(Strings, {});
}

void TRegIniFile::ReadSections(TStrings* Strings)
{
    GetKeyNames(Strings);
}

void TRegIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings)
{
    TStringList names;
    ReadSection(Section, &names);
    // Each name is read through the three-argument ReadString with an empty default, which raises
    // for a value whose type is not a string.
    ReplaceWithNameValues(Strings, names, [&](const std::string& name) { return ReadString(Section, name, ""); });
}

void TRegIniFile::EraseSection(const std::string& Section)
{
    // Deletes the section's subkey and everything below it.
    TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    // A missing section or value is passed over without raising.
    InSection(Section, false, [&] { DeleteValue(Ident); });
}

// The owned TRegIniFile opens the key named FileName below HKEY_CURRENT_USER.
TRegistryIniFile::TRegistryIniFile(const std::string& FileName)
    : TCustomIniFile(FileName), regIniFile_(std::make_unique<TRegIniFile>(FileName))
{
}

std::string TRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                         const std::string& Default)
{
    return regIniFile_->ReadString(Section, Ident, Default);
}

void TRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    regIniFile_->WriteString(Section, Ident, Value);
}

int32_t TRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default)
{
    return regIniFile_->ReadInteger(Section, Ident, Default);
}

void TRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    // Unlike TRegIniFile::WriteInteger, this stores a REG_DWORD by calling TRegistry's
    // two-argument overload inside the section.
    regIniFile_->WriteInSection(Section, Ident, [&] { regIniFile_->WriteInteger(Ident, Value); });
}

double TRegistryIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default)
{
    bool binary = false;
    double result = Default;
    regIniFile_->InSection(Section, false, [&] {
        // Any existing value not of string type is read as a binary double, and ReadFloat raises
        // unless it is exactly 8 bytes of REG_BINARY.
        binary = regIniFile_->ValueExists(Ident) && regIniFile_->GetDataType(Ident) != rdString;
        if (binary)
            result = regIniFile_->ReadFloat(Ident);
    });
    // A missing value, or a string value, falls back to the base class's text reading with
    // Default.
    return binary ? result : TCustomIniFile::ReadFloat(Section, Ident, Default);
}

void TRegistryIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value)
{
    // Stored as 8 binary bytes, the form ReadFloat reads back directly.
    regIniFile_->WriteInSection(Section, Ident, [&] { regIniFile_->WriteFloat(Ident, Value); });
}

void TRegistryIniFile::ReadSection(const std::string& Section, TStrings* Strings)
{
    regIniFile_->ReadSection(Section, Strings);
}

void TRegistryIniFile::ReadSections(TStrings* Strings)
{
    regIniFile_->ReadSections(Strings);
}

void TRegistryIniFile::EraseSection(const std::string& Section)
{
    regIniFile_->EraseSection(Section);
}

void TRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    regIniFile_->DeleteKey(Section, Ident);
}
