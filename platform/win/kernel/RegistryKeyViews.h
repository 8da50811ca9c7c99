// Single keys of a large registry, read through its index
// (RegistryIndexedFile.h) with the changes of its journal applied, so that a
// process that reads a few keys never reads the whole file. Each key read is
// kept, with its values and, when asked for, its subkeys' names, until the
// file or its journal changes.
#pragma once

#include "platform/win/kernel/RegistryChange.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryIndexedFile.h"
#include "platform/win/kernel/RegistryJournal.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Reads one key (null when there is none); returns a Windows error code.
using TRegistryKeyRead = std::function<LONG(const RegistryKey*)>;

// What a key read needs: the values only, or the subkeys' names too.
enum class TRegistryKeyParts { Values, ValuesAndSubKeys };

class RegistryKeyViews {
public:
    explicit RegistryKeyViews(std::filesystem::path file);

    // Runs read over the key of path as the registry holds it now; nothing
    // when the registry can't be read through an index (the caller then reads
    // it whole).
    std::optional<LONG> Read(const TRegistryPath& path, TRegistryKeyParts parts, const TRegistryKeyRead& read);

private:
    // A journal change with the hash of the key it starts from.
    struct JournalChange {
        std::uint64_t keyHash;
        RegistryChange change;
    };

    struct View {
        TRegistryKeyParts parts;
        RegistryDocument document;
    };

    void Forget();
    // Brings the file and journal up to date; nothing when the registry has
    // no usable index, else the error of its journal.
    std::optional<DWORD> Follow();
    // read tells whether the file or the journal was read anew.
    std::optional<DWORD> FollowOnce(bool& read);
    const View& ViewOf(const TRegistryPath& path, TRegistryKeyParts parts);

    std::filesystem::path file_;
    std::unique_ptr<RegistryIndexedFile> indexed_;
    RegistryJournal journal_;
    std::vector<JournalChange> changes_;
    // By the names folded to upper case.
    std::map<TRegistryPath, View> views_;
};
