/*
 * Converts archive headers between their packed 172-byte layout and TFileHeaderRecord, and keeps
 * the ordered list of an archive's headers. Reading a table clears the list, reads the 5-byte
 * head, then follows each header's NextHeader link while TPlacementCheck refuses any header whose
 * sizes or data placement cannot fit; the list is kept only when all pass. Writing puts the head
 * at position 0 and, for a volume set only, the headers right after it. PercentOf and AddClamped
 * compute the progress figures the events receive.
 */
#include "installer/engine/HrvcFileHeaders.h"

#include "installer/engine/cmp_TVersion.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/ByteSource.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <utility>

namespace {

// Field offsets within a packed header.
constexpr size_t kNumberAt = 0;
// Bytes 13 to 15, 121 to 123 and 169 to 171 lie between fields and carry nothing.
constexpr size_t kFileDateAt = 4;
constexpr size_t kLastVolumeAt = 12;
constexpr size_t kLastByteAt = 16;
constexpr size_t kFileNameAt = 20;
constexpr size_t kNextHeaderAt = 124;
constexpr size_t kFileSizeAt = 128;
constexpr size_t kDataStartAt = 132;
constexpr size_t kCompressedSizeAt = 136;
constexpr size_t kFirstVolumeAt = 140;
constexpr size_t kFileIdAt = 144;
constexpr size_t kFileVersionAt = 148;

// Writes the lowest Count bytes of Value, least significant first: 0x01020304 with Count 4 becomes
// 04 03 02 01.
void StoreBytes(uint8_t* To, uint64_t Value, size_t Count)
{
    for (size_t I = 0; I < Count; ++I, Value >>= 8)
        To[I] = static_cast<uint8_t>(Value);
}

int32_t LoadInt32(std::span<const uint8_t> Bytes, size_t At)
{
    return static_cast<int32_t>(LoadU32(Bytes, At));
}

void StoreInt32(uint8_t* To, int32_t Value)
{
    StoreBytes(To, static_cast<uint32_t>(Value), 4);
}

// A length byte and up to Capacity characters.
std::string LoadShortString(std::span<const uint8_t> Bytes, size_t At, size_t Capacity)
{
    // Clamping the length byte keeps the read inside the field: a damaged name length of 255 would
    // otherwise read from byte 21 up to 275, past the 172-byte header.
    const size_t Length = std::min<size_t>(Bytes[At], Capacity);
    return std::string(reinterpret_cast<const char*>(&Bytes[At + 1]), Length);
}

void StoreShortString(uint8_t* To, const std::string& Text, size_t Capacity)
{
    const size_t Length = std::min(Text.size(), Capacity);
    To[0] = static_cast<uint8_t>(Length);
    std::copy_n(Text.begin(), Length, To + 1);
}

EHrvcCompress TableWriteError()
{
    return EHrvcCompress("Could not write the file headers for the compressed file");
}

std::string NamePart(const std::string& Line)
{
    return Line.substr(0, Line.find(';'));
}

// Whether headers, as they are read one after the other, can belong to a
// sound archive: sizes not negative, each header after the one before, the
// data of a file behind its header and within the archive (single file) or
// behind the table and the data of the file before (volume set), and never
// ending before they start.
class TPlacementCheck {
public:
    TPlacementCheck(int32_t Count, bool MultiVolume, int64_t ArchiveSize)
        : multiVolume_(MultiVolume), archiveSize_(ArchiveSize),
          dataEnd_(1, kArchiveHeadSize + int64_t{kFileHeaderSize} * Count)
    {
    }

    void Check(const TFileHeaderRecord& R, int64_t Position)
    {
        // LastByte is the offset of the data's last byte, so End is one past it: data at 177 with
        // LastByte 276 hold 100 bytes.
        const int64_t End = int64_t{R.LastByte} + 1;
        bool Sound = R.FileSize >= 0 && R.CompressedSize >= 0 && R.DataStart >= 0 && End >= 0 &&
            R.NextHeader >= Position + kFileHeaderSize;
        if (!multiVolume_) {
            Sound = Sound && R.FirstVolume == 0 && R.LastVolume == 0 && R.DataStart >= Position + kFileHeaderSize &&
                End >= R.DataStart && End <= R.NextHeader && End <= archiveSize_;
        } else {
            const auto Start = std::make_pair(int32_t{R.FirstVolume}, int64_t{R.DataStart});
            // Places compare as pairs, volume first and then offset. With 2 headers dataEnd_
            // starts at volume 1, offset 349 (5 + 2 × 172), so the first file's data may not start
            // inside the table, and each later file must start at or after where the previous one
            // ended.
            Sound = Sound && R.FirstVolume >= 1 && R.LastVolume >= R.FirstVolume && Start >= dataEnd_ &&
                (R.LastVolume > R.FirstVolume || End >= R.DataStart);
            dataEnd_ = {R.LastVolume, End};
        }
        if (!Sound)
            throw CorruptHeaders();
    }

private:
    bool multiVolume_;
    int64_t archiveSize_;
    std::pair<int32_t, int64_t> dataEnd_; // volume and offset where the data so far end
};

} // namespace

TFileHeaderBytes PackFileHeader(const TFileHeaderRecord& R)
{
    TFileHeaderBytes Bytes{};
    StoreInt32(&Bytes[kNumberAt], R.Number);
    // The date's double is stored as its raw 8 bytes.
    StoreBytes(&Bytes[kFileDateAt], std::bit_cast<uint64_t>(R.FileDate), 8);
    Bytes[kLastVolumeAt] = R.LastVolume;
    StoreInt32(&Bytes[kLastByteAt], R.LastByte);
    StoreShortString(&Bytes[kFileNameAt], R.FileName, kStoredNameLength);
    StoreInt32(&Bytes[kNextHeaderAt], R.NextHeader);
    StoreInt32(&Bytes[kFileSizeAt], R.FileSize);
    StoreInt32(&Bytes[kDataStartAt], R.DataStart);
    StoreInt32(&Bytes[kCompressedSizeAt], R.CompressedSize);
    Bytes[kFirstVolumeAt] = R.FirstVolume;
    StoreInt32(&Bytes[kFileIdAt], R.FileId);
    StoreShortString(&Bytes[kFileVersionAt], R.FileVersion, kStoredVersionLength);
    return Bytes;
}

TFileHeaderRecord UnpackFileHeader(const TFileHeaderBytes& Bytes)
{
    TFileHeaderRecord R;
    R.Number = LoadInt32(Bytes, kNumberAt);
    R.FileDate = std::bit_cast<double>(LoadU64(Bytes, kFileDateAt));
    R.LastVolume = Bytes[kLastVolumeAt];
    R.LastByte = LoadInt32(Bytes, kLastByteAt);
    R.FileName = LoadShortString(Bytes, kFileNameAt, kStoredNameLength);
    R.NextHeader = LoadInt32(Bytes, kNextHeaderAt);
    R.FileSize = LoadInt32(Bytes, kFileSizeAt);
    R.DataStart = LoadInt32(Bytes, kDataStartAt);
    R.CompressedSize = LoadInt32(Bytes, kCompressedSizeAt);
    R.FirstVolume = Bytes[kFirstVolumeAt];
    R.FileId = LoadInt32(Bytes, kFileIdAt);
    R.FileVersion = LoadShortString(Bytes, kFileVersionAt, kStoredVersionLength);
    return R;
}

void WriteArchiveHead(TStream* Stream, int32_t Count, bool MultiVolume)
{
    uint8_t Head[kArchiveHeadSize];
    StoreInt32(Head, Count);
    Head[4] = MultiVolume ? 1 : 0;
    if (Stream->Seek(0, soFromBeginning) != 0 || Stream->Write(Head, kArchiveHeadSize) != kArchiveHeadSize)
        throw TableWriteError();
}

uint8_t PercentOf(int64_t Part, int64_t Whole)
{
    if (Whole == 0)
        return 0;
    // Whole numbers settle every percentage but an exact half as the
    // floating division does (its error is far below the distance to a
    // half), at a fraction of its cost: progress asks for one every 4 KB.
    if (Part >= 0 && Whole > 0 && Part <= std::numeric_limits<int64_t>::max() / 100) {
        const int64_t Quotient = Part * 100 / Whole;
        const int64_t TwiceRest = 2 * (Part * 100 % Whole);
        // Examples: 2 of 3 gives quotient 66 and TwiceRest 4, above 3, so 67; 1 of 8 gives 12 with
        // TwiceRest 8 equal to Whole, an exact half, which goes on to Round.
        if (TwiceRest != Whole)
            return static_cast<uint8_t>(std::min<int64_t>(Quotient + (TwiceRest > Whole ? 1 : 0), 100));
    }
    const int64_t Percent = Round(static_cast<long double>(Part) / Whole * 100);
    return static_cast<uint8_t>(std::clamp<int64_t>(Percent, 0, 100));
}

void AddClamped(int32_t& Sum, int64_t Count)
{
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    // The sum is formed in 64 bits so it cannot wrap, then held within plus or minus 2147483647.
    Sum = static_cast<int32_t>(std::clamp<int64_t>(Sum + Count, -Largest, Largest));
}

void TFileHeader::SetFromFile(const std::string& Line)
{
    SourceName = NamePart(Line);
    Record.FileName = SourceName.substr(0, kStoredNameLength);
    try {
        TFileStream Source(SourceName, fmOpenRead | fmShareDenyNone);
        Record.FileDate = FileDateToDateTime(FileGetDate(Source.Handle()));
        Record.FileSize = Source.Size();
    } catch (const Exception&) {
        throw CannotOpenFile(Record.FileName);
    }
    // The version resource is one shared object, pointed at this file before its version text is
    // read.
    TVersionResource& Versions = GlobalVersionResource();
    Versions.SetFileName(SourceName);
    Record.FileVersion = Versions.VersionInfo()->FileVersion().substr(0, kStoredVersionLength);
}

void TFileHeader::CopyToStats(TlzhFileStats& Stats) const
{
    Stats.FileName = Record.FileName;
    Stats.FileSize = Record.FileSize;
    Stats.CompressedSize = Record.CompressedSize;
    Stats.Done = 0;
    Stats.Percent = 0;
    Stats.Finished = false;
    // Ratio is the compressed size as a percentage of the original: 40 of 100 bytes gives 40.
    Stats.Ratio = PercentOf(Record.CompressedSize, Record.FileSize);
    Stats.Header = Record;
}

TFileHeader* TFileHeaders::GetFileHeaders(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EHrvcCompress(IntToStr(Index) + " is an invalid TFileHeader index in TFileHeaders.GetFileHeaders");
    return headers_[Index].get();
}

void TFileHeaders::Add(std::unique_ptr<TFileHeader> Header)
{
    if (Trim(Header->Record.FileName).empty())
        throw EHrvcCompress("Tried to add an invalid file header");
    // The name index is updated only once built; otherwise IndexOfName builds it from the full
    // list on first use. The new header's index is Count() before the push.
    if (indexed_)
        byName_.emplace(UpperCase(Header->Record.FileName), Count());
    headers_.push_back(std::move(Header));
}

void TFileHeaders::Clear()
{
    headers_.clear();
    byName_.clear();
    indexed_ = false;
}

void TFileHeaders::AddFiles(TStrings* Lines, bool Append)
{
    if (!Append)
        Clear();
    for (int32_t I = 0; I < Lines->Count(); ++I) {
        auto Header = std::make_unique<TFileHeader>();
        Header->SetFromFile(Lines->Strings(I));
        // Numbers run from 1 within each call, so appended lines are numbered from 1 again.
        Header->Record.Number = I + 1;
        Add(std::move(Header));
    }
}

int32_t TFileHeaders::IndexOfName(const std::string& Line) const
{
    const std::string Name = NamePart(Line);
    if (!indexed_) {
        for (int32_t I = 0; I < Count(); ++I)
            byName_.emplace(UpperCase(headers_[I]->Record.FileName), I);
        indexed_ = true;
    }
    if (const auto found = byName_.find(UpperCase(Name));
        found != byName_.end() && AnsiCompareText(headers_[found->second]->Record.FileName, Name) == 0)
        return found->second;
    // Names that only the collation takes as equal (an accented letter's
    // case) are searched for one by one.
    for (int32_t I = 0; I < Count(); ++I)
        if (AnsiCompareText(headers_[I]->Record.FileName, Name) == 0)
            return I;
    return -1;
}

void TFileHeaders::ReadTable(TStream* Stream, int32_t Offset)
{
    Clear();
    uint8_t Head[kArchiveHeadSize];
    // Offset is where the archive begins within the stream; every Position below counts from it.
    if (Offset < 0 || Stream->Seek(Offset, soFromBeginning) != Offset ||
        Stream->Read(Head, kArchiveHeadSize) != kArchiveHeadSize)
        throw EHrvcCompress("Could not read the file header count for the compressed file");
    const int32_t HeaderCount = LoadInt32(Head, 0);
    const uint8_t Flag = Head[4];
    const int64_t Room = int64_t{Stream->Size()} - Offset - kArchiveHeadSize;
    // Each header needs 172 bytes after the head, so a count larger than the remaining bytes
    // divided by 172 cannot be sound.
    if (HeaderCount < 0 || Flag > 1 || HeaderCount > Room / kFileHeaderSize)
        throw CorruptHeaders();

    TPlacementCheck Placement(HeaderCount, Flag == 1, Room + kArchiveHeadSize);
    // Headers gather here and replace the list only when all have passed, so a throw leaves the
    // list empty as Clear left it.
    std::vector<std::unique_ptr<TFileHeader>> Read;
    int64_t Position = kArchiveHeadSize;
    for (int32_t I = 0; I < HeaderCount; ++I) {
        TFileHeaderBytes Bytes;
        if (Position > Room || Stream->Seek(static_cast<int32_t>(Offset + Position), soFromBeginning) < 0 ||
            Stream->Read(Bytes.data(), kFileHeaderSize) != kFileHeaderSize)
            throw CorruptHeaders();
        auto Header = std::make_unique<TFileHeader>();
        Header->Record = UnpackFileHeader(Bytes);
        Header->Loaded = true;
        Placement.Check(Header->Record, Position);
        // The next header is read where this one's NextHeader points, not simply behind it.
        Position = Header->Record.NextHeader;
        Read.push_back(std::move(Header));
    }
    headers_ = std::move(Read);
    multiVolume_ = Flag == 1;
}

void TFileHeaders::WriteTable(TStream* Stream)
{
    WriteArchiveHead(Stream, Count(), multiVolume_);
    // In a single-file archive each header lies in front of its own data, so only the head is
    // rewritten here.
    if (!multiVolume_)
        return;
    for (const auto& Header : headers_) {
        // After the 5-byte head the stream stands at 5, so the first header gets NextHeader 177
        // and the headers follow back to back.
        Header->Record.NextHeader = Stream->Position() + kFileHeaderSize;
        const TFileHeaderBytes Bytes = PackFileHeader(Header->Record);
        if (Stream->Write(Bytes.data(), kFileHeaderSize) != kFileHeaderSize)
            throw TableWriteError();
    }
}

void ResetTotals(TlzhFileStats& Stats, int32_t TotalSize, int32_t TotalCompressed)
{
    Stats.TotalDone = 0;
    Stats.TotalPercent = 0;
    Stats.Finished = false;
    Stats.TotalSize = TotalSize;
    Stats.TotalCompressed = TotalCompressed;
    Stats.TotalRatio = PercentOf(TotalCompressed, TotalSize);
}

void TFileHeaders::ComputeTotals(TlzhFileStats& Stats) const
{
    // SumSizes fills the totals first; ResetTotals then stores them back with zeroed progress and
    // the overall ratio.
    SumSizes(Stats);
    ResetTotals(Stats, Stats.TotalSize, Stats.TotalCompressed);
}

void TFileHeaders::SumSizes(TlzhFileStats& Stats) const
{
    Stats.TotalSize = 0;
    Stats.TotalCompressed = 0;
    for (const auto& Header : headers_) {
        AddClamped(Stats.TotalSize, Header->Record.FileSize);
        AddClamped(Stats.TotalCompressed, Header->Record.CompressedSize);
    }
}
