// The registry as a tree of keys with typed values, and its text form, the
// machine's "registry.reg". Key and value names keep their case and compare
// without regard to it; keys and values stay in the order they were made.
//
// The text form: a line "[HKEY_LOCAL_MACHINE\Software\Classes]" names a key
// (every key has one, so empty keys survive), followed by its values, one a
// line: a name ("@" for the default value, else a quoted string), "=", and
// the data in one of these forms:
//   sz:"text"   expand:"text"   multi:"one","two"   (strings, NUL-terminated)
//   dword:0000002a                                   (4 bytes, little-endian)
//   binary:01,ff                                     (REG_BINARY)
//   hex(7):61,00                                     (any type, any bytes)
// Quoted strings write '"' and '\' as \" and \\, and bytes outside printable
// ASCII as \xHH; key names write such bytes and "%", "[", "]", "\" as %HH.
// Blank lines and lines starting with ";" are ignored.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// A registry text that can't be read; the message names the line.
class ERegistryFileError : public Exception {
public:
    using Exception::Exception;
};

struct RegistryValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

class RegistryKey {
public:
    explicit RegistryKey(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<RegistryKey>& SubKeys() const { return subKeys_; }
    const std::vector<RegistryValue>& Values() const { return values_; }

    const RegistryKey* SubKey(std::string_view name) const;
    RegistryKey* SubKey(std::string_view name);
    // The subkey of the name, made when missing (created tells which).
    RegistryKey& CreateSubKey(std::string_view name, bool* created = nullptr);
    bool DeleteSubKey(std::string_view name);

    const RegistryValue* Value(std::string_view name) const;
    void SetValue(std::string_view name, DWORD type, std::string data);
    bool DeleteValue(std::string_view name);

    // The key's own lines of the text form (its "[path]" line and its
    // values), path being the names from the top down to this key. Made once
    // and kept until a value changes, so that writing a large registry
    // regenerates only the keys that changed.
    const std::string& Text(const std::vector<std::string_view>& path) const;

private:
    // Positions by name folded to upper case, so a lookup costs one fold and
    // one hash however many siblings there are.
    using TNameIndex = std::unordered_map<std::string, std::size_t>;

    static std::optional<std::size_t> Position(const TNameIndex& index, std::string_view name);
    template <typename Items>
    static void Erase(Items& items, TNameIndex& index, std::size_t position);

    std::string name_;
    std::vector<RegistryKey> subKeys_;
    std::vector<RegistryValue> values_;
    TNameIndex subKeyIndex_;
    TNameIndex valueIndex_;
    // The lines as last made; stale_ when the values changed since.
    mutable std::string text_;
    mutable bool stale_ = true;
};

// A path of key names from the top of the registry ("HKEY_LOCAL_MACHINE" first).
using TRegistryPath = std::vector<std::string>;

// One key's lines of the text form: its path and its values.
struct RegistryKeyBlock {
    TRegistryPath path;
    std::vector<RegistryValue> values;
};

// Reads the lines of one key (its "[path]" line first, then its values);
// throws ERegistryFileError for anything else, a second key line included.
RegistryKeyBlock ParseRegistryKeyBlock(std::string_view text);

// Visits a key of the text form: its path, where its lines start in the text
// and the lines.
using TRegistryKeyVisit =
    std::function<void(const std::vector<std::string_view>& path, std::size_t offset, std::string_view text)>;

class RegistryDocument {
public:
    // The longest text read, and the deepest key (as Windows allows).
    static constexpr std::size_t MaxTextSize = 64u * 1024u * 1024u;
    static constexpr std::size_t MaxDepth = 512;

    RegistryDocument() = default;
    // Throws ERegistryFileError for a text that is not a registry.
    explicit RegistryDocument(std::string_view text);

    std::string Text() const;
    // The text as pieces (each key's lines, in order), valid until the next
    // edit.
    std::vector<std::string_view> TextPieces() const;
    // Visits every key in the order of the text (each key's lines valid until
    // the next edit).
    void VisitKeys(const TRegistryKeyVisit& visit) const;

    const RegistryKey* Find(const TRegistryPath& path) const;
    RegistryKey* Find(const TRegistryPath& path);
    // Makes the key and the keys above it as needed (path no deeper than
    // MaxDepth).
    RegistryKey& Create(const TRegistryPath& path, bool* created = nullptr);
    // Removes the key with everything below it.
    bool Delete(const TRegistryPath& path);

private:
    RegistryKey top_{""};
    // The number of keys in the last pieces, so the next ones are made
    // without growing.
    mutable std::size_t keys_ = 0;
    // The length of the last text, so the next one is made without growing.
    mutable std::size_t textSize_ = 0;
};
