// The archive's file format: the 5-byte head (header count, volume-set flag)
// and the 172-byte file headers, each as it lies in the archive; the list of
// headers with reading and writing the table; and the progress record that
// every event of the archive gets.
#pragma once

#include "installer/engine/HrvcErrors.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TStream;
class TStrings;

constexpr int32_t kArchiveHeadSize = 5;
constexpr int32_t kFileHeaderSize = 172;
constexpr size_t kStoredNameLength = 100;
constexpr size_t kStoredVersionLength = 20;

// One header's fields. Offsets count from the archive's start; in a volume
// set DataStart lies in FirstVolume and LastByte in LastVolume.
struct TFileHeaderRecord {
    int32_t Number = 0;
    TDateTime FileDate = 0;
    uint8_t LastVolume = 0;
    int32_t LastByte = 0;
    std::string FileName; // at most 100 characters
    int32_t NextHeader = 0;
    int32_t FileSize = 0;
    int32_t DataStart = 0;
    int32_t CompressedSize = 0;
    uint8_t FirstVolume = 0;
    int32_t FileId = 0;
    std::string FileVersion; // at most 20 characters

    bool operator==(const TFileHeaderRecord&) const = default;
};

using TFileHeaderBytes = std::array<uint8_t, kFileHeaderSize>;

// Little-endian, packed, padding zero; texts longer than their field are cut.
TFileHeaderBytes PackFileHeader(const TFileHeaderRecord& Record);
// Length bytes beyond their field are taken as the field's size.
TFileHeaderRecord UnpackFileHeader(const TFileHeaderBytes& Bytes);

// Writes the head at Stream's position 0; EHrvcCompress "Could not write the
// file headers for the compressed file" when it comes short.
void WriteArchiveHead(TStream* Stream, int32_t Count, bool MultiVolume);

// Progress of an archive operation, handed to every event.
struct TlzhFileStats {
    uint8_t Percent = 0;
    int32_t Done = 0;
    std::string FileName;
    int32_t CompressedSize = 0;
    uint8_t Ratio = 0;
    int32_t FileSize = 0;
    TFileHeaderRecord Header;
    bool Finished = false;
    uint8_t TotalPercent = 0;
    int32_t TotalDone = 0;
    int32_t TotalCompressed = 0;
    uint8_t TotalRatio = 0;
    int32_t TotalSize = 0;
};

// Part of Whole in percent, rounded half to even, within 0..100; 0 when Whole is 0.
uint8_t PercentOf(int64_t Part, int64_t Whole);
// Sum grows by Count, stopping at the largest Integer instead of wrapping.
void AddClamped(int32_t& Sum, int64_t Count);
// Sets the totals of Stats to the sizes given, with nothing done yet.
void ResetTotals(TlzhFileStats& Stats, int32_t TotalSize, int32_t TotalCompressed);

class TFileHeader {
public:
    TFileHeaderRecord Record;
    bool Loaded = false; // read from an archive
    // The path the header was made from, whole (Record keeps 100 characters).
    std::string SourceName;

    // From a line "path[;anything]": the path (cut to 100 characters), the
    // file's date, size and version text. EHrvcCompress "Cannot open the
    // file %s" when it cannot be read.
    void SetFromFile(const std::string& Line);
    // Copies the header into the stats before its file is processed.
    void CopyToStats(TlzhFileStats& Stats) const;
};

class TFileHeaders {
public:
    int32_t Count() const { return static_cast<int32_t>(headers_.size()); }
    // EHrvcCompress for an index outside the list.
    TFileHeader* GetFileHeaders(int32_t Index) const;
    // EHrvcCompress "Tried to add an invalid file header" for a header without a name.
    void Add(std::unique_ptr<TFileHeader> Header);
    void Clear();
    // One header per line, numbered from 1; the list is cleared first unless appending.
    void AddFiles(TStrings* Lines, bool Append);
    // The header whose name is the line's text before any ";" (ignoring case); -1 if none.
    int32_t IndexOfName(const std::string& Line) const;

    bool MultiVolume() const { return multiVolume_; }
    void SetMultiVolume(bool Value) { multiVolume_ = Value; }

    // Reads the head and every header of the archive that starts at Offset.
    // Counts, chains and offsets that cannot belong to a sound archive of the
    // stream's size are refused before anything is kept, as corrupt headers.
    void ReadTable(TStream* Stream, int32_t Offset);
    // Writes the head at position 0 and, in a volume set, every header after it.
    void WriteTable(TStream* Stream);

    // Resets the totals of Stats and sums sizes over all headers.
    void ComputeTotals(TlzhFileStats& Stats) const;
    void SumSizes(TlzhFileStats& Stats) const;

private:
    std::vector<std::unique_ptr<TFileHeader>> headers_;
    bool multiVolume_ = false;
    // The first header of each name in upper case, made on the first look-up
    // and kept up with Add: an install looks up each of its files.
    mutable std::unordered_map<std::string, int32_t> byName_;
    mutable bool indexed_ = false;
};
