// Small text files that several processes read and rewrite at once (profile
// files, the registry). Readers never lock: a file is only ever replaced whole
// by a rename, so a reader sees the old text or the new one. Writers serialise
// on a lock file next to the file, which is there only while a writer holds
// it, re-read it under the lock, and replace it through a temporary file that
// is flushed to disk before the rename, so a writer killed at any moment
// leaves the old file whole and no write is lost.
#pragma once

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/LockFile.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One version of a file: a replaced file has a new inode, an edited one a new
// size or time. The writers here give each version a modification time later
// than the one it replaced, so a version never has its predecessor's stamp,
// even with a coarse clock and the old inode reused. A missing file has the
// empty stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// A file's text as last read or written, with the stamp of that version
// (known is false until it has been read once).
struct KnownFile {
    bool known = false;
    FileStamp stamp;
    std::string text;
};

// Reads the whole file into text. A missing file gives ERROR_FILE_NOT_FOUND
// and an empty text; anything but a regular file (a FIFO, a device, a folder)
// is refused with ERROR_ACCESS_DENIED without waiting on it; a file longer than maxSize is refused with
// ERROR_NOT_ENOUGH_MEMORY. Returns a Windows error code.
DWORD ReadWholeFile(const std::filesystem::path& file, std::size_t maxSize, std::string& text);

// Given the current text (empty for a missing file), gives the new text, or
// nothing to leave the file as it is.
using TFileChange = std::function<std::optional<std::string>(const std::string& current)>;

// Brings known up to the file as it is now, reading the file only when its
// stamp differs from known's; changed tells whether it did. A missing file
// reads as an empty text. On an error known is left unknown.
DWORD RefreshKnownFile(const std::filesystem::path& file, std::size_t maxSize, KnownFile& known, bool& changed);

// Applies change to the file under the lock "<folder>/.<name>.lock", writing
// through "<folder>/.<name>.tmp". A missing folder gives ERROR_PATH_NOT_FOUND;
// a new text longer than maxSize is refused with ERROR_NOT_ENOUGH_MEMORY, so
// no file is ever written that could not be read back. Any failure leaves the
// file as it was. Returns a Windows error code.
// A file whose write permission bits are all clear is read-only: changing it
// fails with ERROR_ACCESS_DENIED, as Windows refuses it, even for root.
DWORD UpdateFileAtomically(const std::filesystem::path& file, std::size_t maxSize, const TFileChange& change);

// As UpdateFileAtomically, refreshing known under the lock (change is told
// whether the text differs from what known held) and leaving it at the text
// stored; on an error known is left unknown.
using TKnownFileChange = std::function<std::optional<std::string>(const std::string& current, bool changed)>;
DWORD UpdateKnownFile(const std::filesystem::path& file, std::size_t maxSize, KnownFile& known,
                      const TKnownFileChange& change);

// A text as pieces written one after another, so a large text made of many
// parts need not be joined to be written.
using TTextPieces = std::vector<std::string_view>;

// The pieces of the file's writers, for stores that keep more than one file
// (the registry and its journal). Each runs under the file's writer lock.

// Holds the writer lock of file while it lives (Error tells whether it is held).
class FileWriterLock {
public:
    explicit FileWriterLock(const std::filesystem::path& file);

    DWORD Error() const { return lock_.Error(); }

private:
    THeldLockFile lock_;
};

// Removes file under its writer lock, so that a writer who read it before
// never puts it back. Returns 0 or the errno of the failed removal.
int RemoveFileUnderLock(const std::filesystem::path& file);

// Removes the writer locks of folder that killed writers left (no one holds
// them), each with its writer's temporary file. A file whose name is used
// once (a temporary one) is never written again, so nobody else would.
void RemoveLeftWriterLocks(const std::filesystem::path& folder);

// Replaces file with text through its temporary file, flushed to disk before
// the rename; written gets the stamp of the new file. A read-only file is
// refused with ERROR_ACCESS_DENIED.
DWORD ReplaceFileWithPieces(const std::filesystem::path& file, const TTextPieces& text, FileStamp& written);

// The stamp of the file as it is now (the empty stamp for a missing one);
// readOnly, when given, tells whether its write permission bits are all clear.
FileStamp FileStampOf(const std::filesystem::path& file, bool* readOnly = nullptr);
// The stamp of an open file (the empty stamp when it can't be read).
FileStamp FileStampOf(int descriptor);

// Reads the file from offset to its end (the whole file at most maxSize).
DWORD ReadFileFrom(const std::filesystem::path& file, std::size_t offset, std::size_t maxSize, std::string& text,
                   FileStamp& stamp);

// Cuts the existing file at offset, writes bytes there and flushes them to
// disk before returning; written gets the file's new stamp.
DWORD WriteDurablyAt(const std::filesystem::path& file, std::size_t offset, std::string_view bytes, FileStamp& written);
