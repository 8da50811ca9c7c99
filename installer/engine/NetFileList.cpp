/*
 * Writes and reads the byte layout of "filelist.lst" and applies a downloaded list to the
 * install's file components. NetFileListBytes appends each record's fields in a fixed order.
 * ParseNetFileList checks the count against the byte length before it allocates anything, then
 * reads each record at fixed offsets. ReadRemoteFileList downloads the list to a temporary file,
 * parses it, and matches the records to InstallFiles by name.
 */
#include "installer/engine/NetFileList.h"

#include "installer/engine/cmp_TCustomInstallFile.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A record is 4 bytes of size, 8 of date, 40 of name and 20 of version, 72 bytes in all.
constexpr size_t kCountSize = 4;
constexpr size_t kNameField = 40;
constexpr size_t kVersionField = 20;
const char* const kListName = "filelist.lst";

void PutBytes(std::string& Out, const void* Data, size_t Size)
{
    Out.append(static_cast<const char*>(Data), Size);
}

void PutInt32(std::string& Out, int32_t Value)
{
    // Bytes are written lowest first whatever the host's order, so 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        Out += static_cast<char>(static_cast<uint32_t>(Value) >> (8 * i));
}

int32_t Int32At(const std::string& Bytes, size_t At)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(Bytes[At + i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// Text in a field of Width bytes, cut to Longest characters, zero-padded.
void PutField(std::string& Out, const std::string& Text, size_t Width, size_t Longest)
{
    // A name is cut to 39 characters in a 40-byte field, so at least one zero always follows it. A
    // version fills all 20 bytes and may have no zero at all.
    const std::string cut = Text.substr(0, Longest);
    Out += cut;
    Out.append(Width - cut.size(), '\0');
}

std::string FieldAt(const std::string& Bytes, size_t At, size_t Width)
{
    // strnlen stops at the first zero or at Width, so a version that fills its field is read
    // without running past it.
    return std::string(Bytes.data() + At, strnlen(Bytes.data() + At, Width));
}

} // namespace

std::string NetFileListBytes(const std::vector<TNetFileRecord>& Records)
{
    std::string bytes;
    PutInt32(bytes, static_cast<int32_t>(Records.size()));
    for (const TNetFileRecord& record : Records) {
        PutInt32(bytes, record.Size);
        static_assert(sizeof(TDateTime) == 8);
        // The date's 8 bytes are copied just as the double lies in memory.
        PutBytes(bytes, &record.Date, sizeof record.Date);
        PutField(bytes, record.Name, kNameField, kNetFileNameLength);
        PutField(bytes, record.Version, kVersionField, kVersionField);
    }
    return bytes;
}

std::vector<TNetFileRecord> ParseNetFileList(const std::string& Bytes, const std::string& Source)
{
    const auto unreadable = [&Source] {
        return CreateFmt<IENetFileList>("Cannot read the remote list of files: %s", {Source});
    };
    if (Bytes.size() < kCountSize)
        throw unreadable();
    const int32_t count = Int32At(Bytes, 0);
    // The count must fit the bytes that follow it: 148 bytes hold (148 − 4) / 72 = 2 records, so a
    // count of 3 is refused before the vector is sized.
    if (count < 0 || static_cast<size_t>(count) > (Bytes.size() - kCountSize) / kNetFileRecordSize)
        throw unreadable();
    std::vector<TNetFileRecord> records(static_cast<size_t>(count));
    for (size_t i = 0; i < records.size(); ++i) {
        // Record i starts at 4 + 72·i; its date lies at +4, its name at +12 and its version at
        // +52.
        const size_t at = kCountSize + i * kNetFileRecordSize;
        records[i].Size = Int32At(Bytes, at);
        std::memcpy(&records[i].Date, Bytes.data() + at + 4, sizeof records[i].Date);
        records[i].Name = FieldAt(Bytes, at + 12, kNetFileNameLength);
        records[i].Version = FieldAt(Bytes, at + 12 + kNameField, kVersionField);
        // A size below zero or a date that is no number describes no file.
        if (records[i].Size < 0 || !std::isfinite(records[i].Date))
            throw unreadable();
    }
    return records;
}

void ReadRemoteFileList(TCustomNetInstallLocation& Location)
{
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    char temporary[MAX_PATH] = {};
    // A unique number of 0 makes GetTempFileNameA create the file itself under a fresh name.
    if (!GetTempFileNameA(folder, "VLN", 0, temporary))
        throw CreateFmt<IENetFileList>("Cannot read the remote list of files: %s", {kListName});
    // The guard deletes the temporary file on every exit, including a failed download or parse.
    ScopeGuard remove([&temporary] { DeleteFile(temporary); });
    Location.Download(kListName, temporary);
    std::string bytes;
    // Reading stops at kMaxNetFileListSize, so a huge download is refused instead of being loaded.
    if (ReadWholeFile(HostPathOf(temporary), kMaxNetFileListSize, bytes) != 0)
        throw CreateFmt<IENetFileList>("Cannot read the remote list of files: %s", {kListName});
    for (const TNetFileRecord& record : ParseNetFileList(bytes, kListName)) {
        const auto& files = InstallFiles();
        // The list keeps a name's first 39 characters, so a longer name is
        // known by those.
        const auto file = std::find_if(files.begin(), files.end(), [&record](TCustomInstallFile* F) {
            return SameText(F->Name().substr(0, kNetFileNameLength), record.Name);
        });
        // A record that names no component is skipped, and only the first component that matches
        // takes its information.
        if (file != files.end())
            (*file)->TakeRemoteInfo(record.Size, record.Date, record.Version);
    }
}
