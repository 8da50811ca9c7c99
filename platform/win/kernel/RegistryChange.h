// One edit of the registry as data: what a registry function does to the
// keys, so that it can be applied to the document, kept while a batch is
// open, written to the journal and applied again when the journal is read.
// The encoded form: a kind byte, then the key path, the subkey names, the
// value name, the type and the data, each string or list length-prefixed
// with a little-endian 32-bit count.
#pragma once

#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TRegistryChangeKind : uint8_t { CreateKey, DeleteKey, SetValue, DeleteValue };

struct RegistryChange {
    explicit RegistryChange(TRegistryChangeKind made = TRegistryChangeKind::CreateKey) : kind(made) {}

    TRegistryChangeKind kind;
    // The key the change starts from (a handle's key); it must exist.
    TRegistryPath key;
    // CreateKey: the keys made below key; DeleteKey: the path of the key
    // removed below key.
    TRegistryPath names;
    std::string valueName;
    DWORD type = REG_NONE;
    std::string data;
    // DeleteKey: a key with subkeys is refused with ERROR_ACCESS_DENIED.
    bool refuseSubKeys = false;
};

struct RegistryChangeResult {
    LONG error = 0;
    // Whether the registry differs now (CreateKey: a key was made).
    bool changed = false;
};

// Applies change as the registry function would; on an error the document
// is left as it was.
RegistryChangeResult ApplyRegistryChange(RegistryDocument& document, const RegistryChange& change);

void EncodeRegistryChange(const RegistryChange& change, std::string& out);
// Takes one change from the front of bytes; nothing (bytes unspecified) for
// bytes that hold no whole change, or names deeper than the registry allows.
std::optional<RegistryChange> DecodeRegistryChange(std::string_view& bytes);
