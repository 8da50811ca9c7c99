// The index of a large registry file, ".registry.reg.index" beside
// "registry.reg", so that a program reads the keys it asks for without
// reading the whole file. It is written with every whole write of a registry
// that has a generation (RegistryJournal.h), after the file, and names the
// file's stamp (device, inode, size, modification time): an index of another
// version of the file is not used, so a writer killed between the two files
// leaves an index that is only ignored.
//
// The form (little-endian): a header of 64 bytes, "VRGX", the version 1, the
// number of entries, the file's stamp, 8 zero bytes and a check of the bytes
// before it; then one 32-byte entry a key, sorted by the hash of the key's
// parent and then of the key itself: the two hashes, where the key's lines
// start in the file and how long they are, and a check of the entry, its
// position and the header. Hashes are of the names folded to upper case, so a
// key's children are one run of entries. A reader checks each entry it relies
// on, and a found key's lines name the key asked for, so a damaged index is
// noticed (ERegistryFileError) and never gives a wrong answer.
#pragma once

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/RegistryDocument.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::filesystem::path RegistryIndexPath(const std::filesystem::path& registryFile);

// The hash of the path of the top of the registry, and that of a key named
// name below the key whose path hashes to parent.
constexpr std::uint64_t RegistryTopHash = 0xcbf29ce484222325ull;
std::uint64_t RegistryPathHash(std::uint64_t parent, std::string_view name);
std::uint64_t RegistryPathHash(const TRegistryPath& path);

// Where a key's lines lie in the registry file.
struct RegistryTextSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The index of the document's text as it is written after a first line of
// firstLineSize bytes, for the file of stamp.
std::string RegistryIndexBytes(const RegistryDocument& document, std::size_t firstLineSize, const FileStamp& stamp);

class RegistryIndex {
public:
    // An index over bytes (kept by the caller) for the file of stamp; throws
    // ERegistryFileError when they are no index of that file.
    RegistryIndex(std::string_view bytes, const FileStamp& stamp);
    ~RegistryIndex();
    RegistryIndex(const RegistryIndex&) = delete;
    RegistryIndex& operator=(const RegistryIndex&) = delete;

    // The index file of the registry file of stamp, kept open and read an
    // entry at a time (a lookup reads a few dozen, however large the
    // registry); nothing when it is missing, of another version of the file
    // or damaged.
    static std::unique_ptr<RegistryIndex> Open(const std::filesystem::path& file, const FileStamp& stamp);

    // The lines of the key whose path hashes to pathHash below the key whose
    // path hashes to parentHash; nothing when the index holds no such key.
    std::optional<RegistryTextSpan> Find(std::uint64_t parentHash, std::uint64_t pathHash) const;
    // The lines of the children of the key whose path hashes to pathHash, in
    // the order of the file.
    std::vector<RegistryTextSpan> Children(std::uint64_t pathHash) const;

private:
    struct Entry;
    RegistryIndex(int fd, std::size_t size, const FileStamp& stamp);
    void Check(std::string_view header, std::size_t size, const FileStamp& stamp);
    // The bytes of the index at offset, into buffer.
    std::string_view Bytes(std::size_t offset, std::size_t size, char* buffer) const;
    Entry At(std::size_t position) const;
    // The first position whose entry is not below (parentHash, pathHash).
    std::size_t LowerBound(std::uint64_t parentHash, std::uint64_t pathHash) const;
    // The checked entry at position, or nothing past either end.
    std::optional<Entry> CheckedAt(std::size_t position) const;

    // The index in memory, or the open index file.
    std::string_view bytes_;
    int fd_ = -1;
    std::uint64_t headerCheck_ = 0;
    std::uint64_t fileSize_ = 0;
    std::size_t count_ = 0;
};
