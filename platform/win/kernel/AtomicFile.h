// Small text files that several processes read and rewrite at once (profile
// files, the registry). Readers never lock: a file is only ever replaced whole
// by a rename, so a reader sees the old text or the new one. Writers serialise
// on a lock file next to the file, re-read it under the lock, and replace it
// through a temporary file that is flushed to disk before the rename, so a
// writer killed at any moment leaves the old file whole and no write is lost.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Reads the whole file into text. A missing file gives ERROR_FILE_NOT_FOUND
// and an empty text; a file longer than maxSize is refused with
// ERROR_NOT_ENOUGH_MEMORY. Returns a Windows error code.
DWORD ReadWholeFile(const std::filesystem::path& file, std::size_t maxSize, std::string& text);

// Given the current text (empty for a missing file), gives the new text, or
// nothing to leave the file as it is.
using TFileChange = std::function<std::optional<std::string>(const std::string& current)>;

// Applies change to the file under the lock "<folder>/.<name>.lock", writing
// through "<folder>/.<name>.tmp". A missing folder gives ERROR_PATH_NOT_FOUND;
// a new text longer than maxSize is refused with ERROR_NOT_ENOUGH_MEMORY, so
// no file is ever written that could not be read back. Any failure leaves the
// file as it was. Returns a Windows error code.
DWORD UpdateFileAtomically(const std::filesystem::path& file, std::size_t maxSize, const TFileChange& change);
