// One version of a large registry file opened with its index
// (RegistryIndex.h), from which single keys are read without reading the
// file whole. The file stays open, so the keys come from the version the
// index was checked against even when a writer replaces the file meanwhile.
#pragma once

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryIndex.h"

#include <filesystem>
#include <memory>
#include <string>

class RegistryIndexedFile {
public:
    // The registry file as it is now with its index; nothing when the file is
    // missing, has no generation (a small registry) or no index of its own.
    static std::unique_ptr<RegistryIndexedFile> Open(const std::filesystem::path& file);
    ~RegistryIndexedFile();
    RegistryIndexedFile(const RegistryIndexedFile&) = delete;
    RegistryIndexedFile& operator=(const RegistryIndexedFile&) = delete;

    const FileStamp& Stamp() const { return stamp_; }
    const std::string& Generation() const { return generation_; }

    // Adds to document the key of path as the file holds it, with its values
    // and, when subKeys, its subkeys (without theirs); for a key the file
    // lacks, the deepest key above it that the file holds. Throws
    // ERegistryFileError when the index and the file disagree or the file
    // can't be read.
    void AddKey(RegistryDocument& document, const TRegistryPath& path, bool subKeys) const;

private:
    RegistryIndexedFile(int fd, const FileStamp& stamp, std::string generation, std::unique_ptr<RegistryIndex> index);

    std::string Read(RegistryTextSpan span) const;
    // The key whose lines lie at span, checked to be a key of depth names
    // starting with path's.
    RegistryKeyBlock Block(RegistryTextSpan span, const TRegistryPath& path, std::size_t depth) const;

    int fd_;
    FileStamp stamp_;
    std::string generation_;
    std::unique_ptr<RegistryIndex> index_;
};
