// The registry as objects, over the registry functions of platform/win.
//
// TRegistry works on one open key at a time (CurrentKey) below a root key
// (RootKey, HKEY_CURRENT_USER at first). A key path starting with "\" is taken
// from the root, any other from the current key when one is open. Reading a
// value of another type raises ERegistryException "Invalid data type for
// '<name>'", reading a missing one "Failed to get data for '<name>'" (a
// missing string reads as ""), a refused write "Failed to set data for
// '<name>'".
//
// TRegIniFile reads and writes a key like an INI file: sections are subkeys,
// idents are values, integers and booleans are stored as strings.
// TRegistryIniFile is the same as a TCustomIniFile, with integers stored as
// REG_DWORD and reals as 8 binary bytes.
#pragma once

#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/win/kernel/FileTimes.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TStrings;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int32_t DataSize = 0;
};

struct TRegKeyInfo {
    int32_t NumSubKeys = 0;
    int32_t MaxSubKeyLen = 0;
    int32_t NumValues = 0;
    int32_t MaxValueLen = 0;
    int32_t MaxDataLen = 0;
    FILETIME FileTime;
};

class TRegistry : public TObject {
public:
    TRegistry() = default;
    ~TRegistry() override;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    std::string ClassName() const override { return "TRegistry"; }

    HKEY RootKey() const { return rootKey_; }
    // Closes the current key when the root changes.
    void SetRootKey(HKEY Value);
    HKEY CurrentKey() const { return currentKey_; }
    const std::string& CurrentPath() const { return currentPath_; }

    // Makes Key the current key; with CanCreate it is made when missing.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool KeyExists(const std::string& Key);
    // Raises "Failed to create key <Key>" when the key can't be made.
    bool CreateKey(const std::string& Key);
    // Deletes the key with everything below it.
    bool DeleteKey(const std::string& Key);
    bool HasSubKeys();
    bool GetKeyInfo(TRegKeyInfo& Value);
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);

    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    bool GetDataInfo(const std::string& ValueName, TRegDataInfo& Value);
    // -1 for a missing value.
    int32_t GetDataSize(const std::string& ValueName);
    TRegDataType GetDataType(const std::string& ValueName);

    std::string ReadString(const std::string& Name);
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);
    int32_t ReadInteger(const std::string& Name);
    void WriteInteger(const std::string& Name, int32_t Value);
    bool ReadBool(const std::string& Name);
    void WriteBool(const std::string& Name, bool Value);
    double ReadFloat(const std::string& Name);
    void WriteFloat(const std::string& Name, double Value);
    // Binary (or untyped) data of at most BufSize bytes; 0 for a missing value.
    int32_t ReadBinaryData(const std::string& Name, void* Buffer, int32_t BufSize);
    void WriteBinaryData(const std::string& Name, const void* Buffer, int32_t BufSize);

protected:
    // Opens a key below the base that Key names, without making it current;
    // 0 when it can't be opened or made.
    HKEY GetKey(const std::string& Key, bool CanCreate, REGSAM Access = KEY_ALL_ACCESS);
    // Switches the current key without closing the one it replaces.
    void SetCurrentKey(HKEY Value) { currentKey_ = Value; }

private:
    HKEY BaseKey(bool relative) const;
    bool ChangeKey(const std::string& Key, HKEY opened);
    void ReadTyped(const std::string& Name, TRegDataType expected, void* Buffer, int32_t Size);
    void PutData(const std::string& Name, const void* Buffer, int32_t BufSize, TRegDataType RegData);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    HKEY currentKey_ = 0;
    std::string currentPath_;
};

class TRegIniFile : public TRegistry {
public:
    // Opens (making it when missing) the key FileName below HKEY_CURRENT_USER.
    explicit TRegIniFile(std::string FileName);
    std::string ClassName() const override { return "TRegIniFile"; }

    const std::string& FileName() const { return fileName_; }

    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // A string value is read as decimal text (Default when it is none).
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default);
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    void ReadSection(const std::string& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    void ReadSectionValues(const std::string& Section, TStrings* Strings);
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);

private:
    friend class TRegistryIniFile;

    // Runs use with the section's key as the current key (the current key
    // itself for an empty section); false when the section can't be opened.
    bool InSection(const std::string& Section, bool CanCreate, const std::function<void()>& use);
    // Runs write in the section, made when missing; raises "Failed to set data
    // for '<Ident>'" when it can't be made.
    void WriteInSection(const std::string& Section, const std::string& Ident, const std::function<void()>& write);

    std::string fileName_;
};

class TRegistryIniFile : public TCustomIniFile {
public:
    explicit TRegistryIniFile(const std::string& FileName);
    std::string ClassName() const override { return "TRegistryIniFile"; }

    TRegIniFile& RegIniFile() { return *regIniFile_; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) override;
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) override;
    // A string value is read as FloatToStr text (Default when it is none).
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default) override;
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value) override;
    void ReadSection(const std::string& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Every write is stored at once; nothing is held back.
    void UpdateFile() override {}

private:
    std::unique_ptr<TRegIniFile> regIniFile_;
};
