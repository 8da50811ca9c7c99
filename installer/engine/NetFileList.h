// "filelist.lst", the list of net files of a web or net distribution: an
// int32 count, then one 72-byte record per file: int32 size, the date as a
// date-time double, the file component's name (zero-terminated, at most 39
// characters, in 40 bytes) and its version text (at most 20 characters,
// zero-padded, in 20 bytes). All little-endian.
#pragma once

#include "installer/engine/cmp_TTranslator.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

class IENetFileList : public IException {
public:
    using IException::IException;
};

constexpr size_t kNetFileRecordSize = 72;
// The longest component name a record keeps.
constexpr size_t kNetFileNameLength = 39;
// A list of every file id's record is far smaller than this.
constexpr size_t kMaxNetFileListSize = 4 << 20;

struct TNetFileRecord {
    int32_t Size = 0;
    TDateTime Date = 0;
    std::string Name;
    std::string Version;
};

// The bytes of the list; names longer than 39 and versions longer than 20
// characters are cut.
std::string NetFileListBytes(const std::vector<TNetFileRecord>& Records);

// The records of Bytes. The count is checked against the bytes there before
// anything is read; a short count or record, a negative size or a date that
// is no number raises IENetFileList "Cannot read the remote list of files:
// %s" with Source.
std::vector<TNetFileRecord> ParseNetFileList(const std::string& Bytes, const std::string& Source);

class TCustomNetInstallLocation;
// Fetches "filelist.lst" through Location into a temporary file (deleted
// again however it ends) and gives each record's size, date and version to
// the first file component of that name (without regard to case; a longer
// name by its first 39 characters).
void ReadRemoteFileList(TCustomNetInstallLocation& Location);
