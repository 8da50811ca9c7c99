/*
 * Implements the archive component: Compress writes a placeholder header for each file, deflates
 * the file's data behind it and then rewrites the header with the data's bounds. Extract looks
 * each FilesToProcess line up in the header table and lets the overwrite rule decide against an
 * existing target. It then inflates the data into the target, following them from volume to
 * volume. TransferToDisks copies each file's compressed bytes into numbered volumes and rewrites
 * the table into the first one. All operations share the header table in headers_, loaded_
 * (whether headers_ is the table read from CompressedFile), state_ and the id table. Each public
 * operation runs inside Guarded, which turns aborts into OnAborted or passes them on.
 */
#include "installer/engine/cmp_THrvcCompress.h"

#include "installer/engine/HrvcReplacementFile.h"
#include "installer/engine/HrvcZlib.h"
#include "installer/engine/cmp_TVersion.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Bytes moved per step by CopyChunk and CopyFile; each of them keeps a stack buffer of this size.
constexpr int32_t kCopyBlockSize = 8192;
constexpr int32_t kLastVolumeNumber = 255; // volumes are numbered in a byte
// How many times OpenVolume looks for a volume, asking OnNewDisk each time, before failing with
// MissingVolume.
constexpr int kMaxVolumeAttempts = 4;

// colDefault gives -1, which asks the deflater for its own default level; colMax and any value
// outside the enum give 9.
int ZlibLevel(TCompressionLevel Level)
{
    switch (Level) {
    case colNone: return 0;
    case colFastest: return 1;
    case colDefault: return -1;
    case colMax: break;
    }
    return 9;
}

// Archive and volume names are compared without regard to case.
bool SameName(const std::string& A, const std::string& B)
{
    return AnsiCompareText(A, B) == 0;
}

// Replaces the extension with the volume number, so "C:\set\files.dat" with 3 becomes
// "C:\set\files.3"; a name that is already a volume is only renumbered.
std::string VolumeName(const std::string& Path, int32_t Volume)
{
    return ChangeFileExt(Path, "." + IntToStr(Volume));
}

EHrvcCompress CannotOpenArchive(const std::string& Path)
{
    return EHrvcCompress("Cannot open the compressed file " + Path);
}

EHrvcCompress MissingVolume(int32_t Volume)
{
    return EHrvcCompress("Could not open the correct disk file " + IntToStr(Volume));
}

EHrvcCompress SizeMismatch(const TFileHeaderRecord& Record)
{
    return EHrvcCompress("The decompressed file's size does not match with the actual size of the file.  The file is " +
                         Record.FileName);
}

EHrvcCompress TooLittleSpace()
{
    return EHrvcCompress("There is too little space on this disk to operate");
}

// Creates or truncates Name and reports any stream failure as CannotCreateFile for that name.
std::unique_ptr<TFileStream> CreateArchiveFile(const std::string& Name)
{
    try {
        return std::make_unique<TFileStream>(Name, fmCreate);
    } catch (const Exception&) {
        throw CannotCreateFile(Name);
    }
}

// Opens Name for reading while others may keep it open; any failure is replaced by the caller's
// Failure, which is built before the attempt.
std::unique_ptr<TFileStream> OpenForReading(const std::string& Name, const EHrvcCompress& Failure)
{
    try {
        return std::make_unique<TFileStream>(Name, fmOpenRead | fmShareDenyNone);
    } catch (const Exception&) {
        throw Failure;
    }
}

} // namespace

// Traced: "..\sub/a.txt" gives "a.txt"; "C:.." splits at ":" into "..", which holds only dots and
// so gives "".
std::string ExtractedFileName(const std::string& StoredName)
{
    const size_t Separator = StoredName.find_last_of("\\/:");
    const std::string Part = Separator == std::string::npos ? StoredName : StoredName.substr(Separator + 1);
    return Part.find_first_not_of(". ") == std::string::npos ? std::string() : Part;
}

const TEnumType& CompressionLevelType()
{
    // The names follow the order of TCompressionLevel's values, so the property system can read
    // and write the enum as text.
    static const TEnumType Type("TCompressionLevel", {"colNone", "colFastest", "colDefault", "colMax"});
    return Type;
}

THrvcCompress::THrvcCompress(TComponent* AOwner) : TComponent(AOwner), filesToProcess_(std::make_unique<TStringList>())
{
    ResetIdTable();
}

THrvcCompress::~THrvcCompress() = default;

const TMetaClass& THrvcCompress::StaticClass()
{
    // Built once, on the first call; CompressionLevel's registered default of colMax matches the
    // member's initial value.
    static const TMetaClass Class =
        TClassBuilder<THrvcCompress>("THrvcCompress", &TComponent::StaticClass())
            .Boolean("Abort", &THrvcCompress::Abort, &THrvcCompress::SetAbort)
            .String("CompressedFile", &THrvcCompress::CompressedFile, &THrvcCompress::SetCompressedFile)
            .Enum("CompressionLevel", CompressionLevelType(), &THrvcCompress::CompressionLevel,
                  &THrvcCompress::SetCompressionLevel)
            .Default(colMax)
            .String("ExtractDirectory", &THrvcCompress::ExtractDirectory, &THrvcCompress::SetExtractDirectory)
            .Object("FilesToProcess", &THrvcCompress::FilesToProcess, &THrvcCompress::SetFilesToProcess)
            .Integer("Offset", &THrvcCompress::Offset, &THrvcCompress::SetOffset)
            .Enum("Overwrite", OverwriteTypeType(), &THrvcCompress::Overwrite, &THrvcCompress::SetOverwrite)
            .Event("OnAborted", &THrvcCompress::OnAborted)
            .Event("OnAfterAdding", &THrvcCompress::OnAfterAdding)
            .Event("OnBeforeAdding", &THrvcCompress::OnBeforeAdding)
            .Event("OnAfterExtracting", &THrvcCompress::OnAfterExtracting)
            .Event("OnBeforeExtracting", &THrvcCompress::OnBeforeExtracting)
            .Event("OnFullDisk", &THrvcCompress::OnFullDisk)
            .Event("OnListing", &THrvcCompress::OnListing)
            .Event("OnNewDisk", &THrvcCompress::OnNewDisk)
            .Event("OnReplace", &THrvcCompress::OnReplace)
            .Event("OnStatus", &THrvcCompress::OnStatus)
            .Build();
    return Class;
}

void THrvcCompress::SetCompressedFile(const std::string& Value)
{
    // Setting the same name again, in any case, keeps the loaded table.
    if (SameName(Value, compressedFile_))
        return;
    // Two names are in the same set when their volume-1 names match, e.g. "files.2" and "files.3"
    // both give "files.1".
    const bool SameSet = headers_.MultiVolume() && SameName(VolumeName(Value, 1), VolumeName(compressedFile_, 1));
    if (!SameSet) {
        // Neither a table read from the old archive nor one just compressed into it
        // describes the new one.
        loaded_ = false;
        // FileCount skips loading while state_ is hoCompressing, so the table built by Compress
        // would otherwise pass for the new archive's.
        if (state_ == hoCompressing)
            state_ = hoNone;
    }
    compressedFile_ = Value;
}

void THrvcCompress::SetFilesToProcess(TStrings* Value)
{
    // Walks backwards so that Delete does not shift lines still to be checked; this also changes
    // the caller's list.
    for (int32_t I = Value->Count() - 1; I >= 0; --I)
        if (Trim(Value->Strings(I)).empty())
            Value->Delete(I);
    filesToProcess_->Assign(Value);
}

// ---- The header table -------------------------------------------------------

void THrvcCompress::ResetIdTable()
{
    // -1 marks an id that no file carries, and IndexOfId returns it as is.
    idTable_.fill(-1);
}

void THrvcCompress::EnterId(int32_t Id, int32_t Index)
{
    // Ids outside 0..kFileIdCount-1 stay in the headers but cannot be looked up.
    if (Id >= 0 && Id < kFileIdCount)
        idTable_[Id] = Index;
}

void THrvcCompress::ReadHeaders()
{
    // A missing file and one that cannot be opened both report CannotOpenArchive.
    if (!FileExists(compressedFile_))
        throw CannotOpenArchive(compressedFile_);
    const auto File = OpenForReading(compressedFile_, CannotOpenArchive(compressedFile_));
    // Cleared before reading, so ids and totals of an earlier table do not survive a failed read.
    ResetIdTable();
    loadedTotals_.reset();
    try {
        // Any failure while reading the table at offset_ is reported as CorruptHeaders.
        headers_.ReadTable(File.get(), offset_);
    } catch (const Exception&) {
        throw CorruptHeaders();
    }
    // When two files carry the same id, the later index wins.
    for (int32_t I = 0; I < headers_.Count(); ++I)
        EnterId(headers_.GetFileHeaders(I)->Record.FileId, I);
    loaded_ = true;
}

void THrvcCompress::LoadUnlessLoaded()
{
    if (!loaded_)
        ReadHeaders();
}

void THrvcCompress::ComputeTotals()
{
    // The table read from the archive stays as read until it is read again,
    // so it is summed once: an install reads its files' sizes and extracts
    // them one call at a time.
    if (!loaded_ || state_ == hoCompressing) {
        // While compressing, or before any table is read, the table in memory can change between
        // calls, so it is summed every time.
        headers_.ComputeTotals(stats_);
        return;
    }
    if (!loadedTotals_)
        headers_.ComputeTotals(loadedTotals_.emplace());
    ResetTotals(stats_, loadedTotals_->TotalSize, loadedTotals_->TotalCompressed);
}

int32_t THrvcCompress::FileCount()
{
    // During Compress the table in memory is the one being built, so it is not replaced by reading
    // the archive.
    if (state_ != hoCompressing)
        LoadUnlessLoaded();
    return headers_.Count();
}

TlzhFileStats THrvcCompress::GetFileStats(int32_t Index)
{
    // FileCount loads the table when needed, so Index is checked against the table actually used.
    if (Index < 0 || Index >= FileCount())
        throw EHrvcCompress("Tried to access the " + IntToStr(Index) + "th file. This file is not defined");
    // The totals come first and the file's own fields after, so the returned copy carries both.
    ComputeTotals();
    headers_.GetFileHeaders(Index)->CopyToStats(stats_);
    return stats_;
}

int32_t THrvcCompress::IndexOfName(const std::string& Name)
{
    LoadUnlessLoaded();
    return headers_.IndexOfName(Name);
}

int32_t THrvcCompress::IndexOfId(int32_t Id)
{
    LoadUnlessLoaded();
    // Ids outside the table's range report -1, like unmapped ones.
    return Id >= 0 && Id < kFileIdCount ? idTable_[Id] : -1;
}

// ---- Shared steps -----------------------------------------------------------

void THrvcCompress::DiskFull()
{
    // Without a handler a full disk ends the operation; with one, control returns after the
    // handler runs and the short write is not retried.
    if (!OnFullDisk)
        throw EhcDiskFull();
    OnFullDisk(this);
}

void THrvcCompress::CheckAbort() const
{
    if (abort_)
        throw EhcAborted();
}

void THrvcCompress::ProcessPendingMessages()
{
    // Runs between blocks, so a Cancel that sets Abort is seen by the next CheckAbort.
    host_->ProcessMessages();
}

void THrvcCompress::FireStats(const TlzhFileStatsEvent& Event)
{
    if (Event)
        Event(this, stats_);
}

void THrvcCompress::WriteAll(TStream& Stream, const void* Data, int32_t Count)
{
    if (Stream.Write(Data, Count) != Count)
        DiskFull();
}

void THrvcCompress::Guarded(const std::function<void()>& Operation, bool SilentAbort)
{
    try {
        Operation();
    } catch (const EhcAborted&) {
        if (OnAborted)
            OnAborted(this);
    } catch (const EAbort&) {
        if (!SilentAbort) {
            // Only when the EAbort is passed on is Abort set, so Abort reads true after the call.
            abort_ = true;
            throw;
        }
    } catch (...) {
        // Any other failure also leaves Abort true on its way out.
        abort_ = true;
        throw;
    }
}

std::unique_ptr<TFileStream> THrvcCompress::OpenVolume(int32_t Volume, uint16_t Mode, std::string& Path)
{
    // Each pass rebuilds the volume name from Path, so a folder changed by OnNewDisk is kept and
    // the number is applied again.
    for (int Attempt = 0; Attempt < kMaxVolumeAttempts; ++Attempt) {
        if (headers_.MultiVolume())
            Path = VolumeName(Path, Volume);
        if (!FileExists(Path)) {
            if (!OnNewDisk)
                throw MissingVolume(Volume);
            // The handler gets only the folder and may change it; the file part stays as it was.
            std::string Folder = ExtractFileDir(Path);
            OnNewDisk(this, Volume, Folder);
            // A Cancel in the handler ends the operation, not only the asking.
            CheckAbort();
            Path = IncludeTrailingBackslash(Folder) + ExtractFileName(Path);
        }
        // When the handler returns and the file is still missing, the loop tries again, up to
        // kMaxVolumeAttempts passes.
        if (FileExists(Path)) {
            try {
                return std::make_unique<TFileStream>(Path, Mode);
            } catch (const Exception&) {
                throw CannotOpenArchive(Path);
            }
        }
    }
    throw MissingVolume(Volume);
}

std::string THrvcCompress::TargetName()
{
    // Reduced in place, so the name that later calls and handlers see is the reduced one.
    destFileName_ = ExtractedFileName(destFileName_);
    const std::string Target = IncludeTrailingBackslash(extractDirectory_) + destFileName_;
    // Names that reduce to nothing, such as "..", fail here instead of writing to the folder
    // itself.
    if (destFileName_.empty())
        throw CannotCreateFile(Target);
    return Target;
}

bool THrvcCompress::ShouldWrite(std::string& Target, const std::function<TFileComparison()>& Compare)
{
    if (FileExists(Target)) {
        // fcReplace goes on to write, fcUndecided fails, and any other result keeps the existing
        // file.
        switch (Compare()) {
        case fcUndecided: throw EHrvcCompress("Error comparing file versions in THrvcCompress");
        case fcReplace:
            FireStats(OnReplace);
            // OnReplace may change DestFileName, so the target is built again from it.
            Target = TargetName();
            break;
        default: return false;
        }
    }
    // SkipFile is tested last, so OnBeforeExtracting or OnReplace can still set it.
    return !skipFile_;
}

// ---- Compress ---------------------------------------------------------------

void THrvcCompress::Compress(bool Append, int32_t FileId)
{
    // Compress always writes a single-file archive at offset 0, so a volume-set flag or an offset
    // left by another operation does not apply.
    abort_ = false;
    state_ = hoCompressing;
    headers_.SetMultiVolume(false);
    offset_ = 0;
    // However Compress ends, the file list is emptied and loaded_ is cleared.
    ScopeGuard done([this] {
        loaded_ = false;
        filesToProcess_->Clear();
    });
    // With SilentAbort true, an EAbort ends Compress quietly; by then CompressFiles' rollback has
    // already restored the archive.
    Guarded([&] { CompressFiles(Append, FileId); }, true);
}

void THrvcCompress::CompressFiles(bool Append, int32_t FileId)
{
    const std::string Folder = ExtractFileDir(compressedFile_);
    if (!Folder.empty())
        ForceDirectories(Folder);
    // Append on a missing archive creates a new one instead.
    const bool Appending = Append && FileExists(compressedFile_);
    std::unique_ptr<TFileStream> Archive;
    try {
        Archive = std::make_unique<TFileStream>(compressedFile_,
                                                Appending ? fmOpenReadWrite | fmShareDenyNone : fmCreate);
    } catch (const Exception&) {
        throw CannotCreateFile(compressedFile_);
    }
    // Appending reads the existing table from the start of the archive, not from offset_.
    if (Appending)
        headers_.ReadTable(Archive.get(), 0);
    const int32_t OldCount = Appending ? headers_.Count() : 0;
    // For a new archive the rollback keeps only the archive head of kArchiveHeadSize bytes.
    const int32_t OldSize = Appending ? Archive->Size() : kArchiveHeadSize;
    // An archive that did not take every file goes back to what it was, and
    // so does the table in memory.
    DismissableScopeGuard rollBack([&] {
        // Runs for any exception that leaves the loop, an abort included: truncating drops the new
        // headers and data, and rereading the restored head and table resets headers_.
        Archive->SetSize(OldSize);
        WriteArchiveHead(Archive.get(), OldCount, false);
        headers_.ReadTable(Archive.get(), 0);
    });
    headers_.AddFiles(filesToProcess_.get(), Appending);
    // The table with the new entries is written first; each file's header and data are then
    // appended at the end.
    headers_.WriteTable(Archive.get());
    Archive->Seek(0, soFromEnd);
    headers_.ComputeTotals(stats_);
    // TotalCompressed grows from zero as each file is added, while the size totals cover the whole
    // table, old entries included.
    stats_.TotalCompressed = 0;
    // Only the entries added by this call, from OldCount on, are compressed.
    for (int32_t I = OldCount; I < headers_.Count(); ++I)
        AddFile(*Archive, I, FileId);
    // Dismissed only once every file is in, so a partly added set never stays in the archive.
    rollBack.Dismiss();
}

void THrvcCompress::AddFile(TFileStream& Archive, int32_t Index, int32_t FileId)
{
    TFileHeader& Header = *headers_.GetFileHeaders(Index);
    TFileHeaderRecord& Record = Header.Record;
    // The source is opened before anything is written for it, so a missing source leaves no header
    // behind.
    const auto Source = OpenForReading(Header.SourceName, CannotOpenFile(Record.FileName));
    // The header goes first as a placeholder and is completed once the data
    // behind it are written.
    const int32_t HeaderAt = Archive.Position();
    // With the 172-byte header, a header written at 1000 gives a DataStart of 1172.
    Record.DataStart = HeaderAt + kFileHeaderSize;
    WriteAll(Archive, PackFileHeader(Record).data(), kFileHeaderSize);
    DeflateCurrentFile(*Source, Archive, Header);
    AddClamped(stats_.TotalCompressed, stats_.CompressedSize);

    // LastByte is inclusive: data ending with the position at 1500 give a LastByte of 1499, and
    // the next header starts at 1500.
    Record.LastByte = Archive.Position() - 1;
    Record.NextHeader = Archive.Position();
    Record.CompressedSize = stats_.CompressedSize;
    // The id goes on the record and into the id table at once, so IndexOfId works without reading
    // the archive again.
    Record.FileId = FileId;
    EnterId(FileId, Index);
    Archive.Seek(HeaderAt, soFromBeginning);
    WriteAll(Archive, PackFileHeader(Record).data(), kFileHeaderSize);
    // Back to the end, so the next file's header follows this file's data.
    Archive.Seek(0, soFromEnd);
    FireStats(OnAfterAdding);
}

void THrvcCompress::DeflateCurrentFile(TStream& Source, TStream& Archive, const TFileHeader& Header)
{
    Header.CopyToStats(stats_);
    // CompressedSize grows from zero with each block the deflater emits.
    stats_.CompressedSize = 0;
    FireStats(OnBeforeAdding);
    int32_t Read = 0;
    int32_t Written = 0;
    // What the stream flushes at its end goes out without a status of its
    // own: the file's one status with Finished follows.
    bool Flushing = false;
    // Called for each block the deflater emits; a short write goes to DiskFull.
    TDeflater Deflater(ZlibLevel(compressionLevel_), [&](const uint8_t* Block, int32_t Count) {
        WriteAll(Archive, Block, Count);
        Written += Count;
        if (!Flushing)
            AddStatus(Read, Written);
    });
    std::vector<uint8_t> Buffer(kDeflateBufferSize);
    // Read counts the source bytes consumed and Written the compressed bytes emitted; both feed
    // AddStatus.
    for (int32_t Count; (Count = Source.Read(Buffer.data(), kDeflateBufferSize)) > 0;) {
        Read += Count;
        Deflater.Write(Buffer.data(), Count);
    }
    Flushing = true;
    Deflater.Finish();
    // Ratio compares the compressed size with the original file size.
    stats_.Ratio = PercentOf(Written, stats_.FileSize);
    stats_.Finished = true;
    AddStatus(Read, Written);
    // Finished is cleared so the next file's statuses start out unfinished.
    stats_.Finished = false;
}

void THrvcCompress::AddStatus(int32_t Read, int32_t Written)
{
    CheckAbort();
    ProcessPendingMessages();
    // Done holds the bytes read so far, so only the new ones are added: with Done at 8192 and Read
    // at 16384, TotalDone gains 8192.
    AddClamped(stats_.TotalDone, int64_t{Read} - stats_.Done);
    stats_.Done = Read;
    stats_.CompressedSize = Written;
    stats_.Percent = PercentOf(stats_.Done, stats_.FileSize);
    stats_.TotalPercent = PercentOf(stats_.TotalDone, stats_.TotalSize);
    FireStats(OnStatus);
}

// ---- Extract ----------------------------------------------------------------

void THrvcCompress::Extract()
{
    // Cleared however Extract ends, so a DestFileName set for this run does not carry over.
    ScopeGuard done([this] {
        filesToProcess_->Clear();
        destFileName_.clear();
    });
    Guarded(
        [&] {
            abort_ = false;
            state_ = hoExtracting;
            // The table is read once and kept across Extract calls until CompressedFile moves to
            // another archive.
            LoadUnlessLoaded();
            currentVolume_ = 0;
            ComputeTotals();
            // A name that is not found throws and ends the run, and later lines stay unextracted.
            for (int32_t I = 0; I < filesToProcess_->Count(); ++I)
                ExtractFile(filesToProcess_->Strings(I));
        },
        true);
}

void THrvcCompress::ExtractFile(const std::string& Line)
{
    skipFile_ = false;
    // Looked up by the line as given, without regard to case.
    const int32_t Index = headers_.IndexOfName(Line);
    if (Index < 0)
        throw EHrvcCompress("The file <" + Line + "> was not found in the archive <" + compressedFile_ + ">");
    const TFileHeader& Header = *headers_.GetFileHeaders(Index);
    Header.CopyToStats(stats_);
    // A DestFileName set before the call holds for this file only; it is cleared at the end.
    if (Trim(destFileName_).empty())
        destFileName_ = ExtractedFileName(Header.Record.FileName);
    // Handlers see the stats here and may set DestFileName or SkipFile before the target is built.
    FireStats(OnBeforeExtracting);
    std::string Target = TargetName();
    const TFileHeaderRecord& Record = Header.Record;
    if (ShouldWrite(Target, [&] {
            return TVersionResource::IsFileNewer(Record.FileVersion, Target, overwrite_, Record.FileDate);
        })) {
        WriteExtracted(Record, Target);
    } else {
        // A file that is kept or skipped still reports one finished status, so progress moves on.
        stats_.Finished = true;
        FireStats(OnStatus);
    }
    destFileName_.clear();
}

void THrvcCompress::WriteExtracted(const TFileHeaderRecord& Record, const std::string& Target)
{
    // A FirstVolume of 0 is opened as volume 1. compressedFile_ is passed as Path, so it takes the
    // name of the volume opened without going through the setter.
    auto Archive = OpenVolume(std::max<int32_t>(Record.FirstVolume, 1), fmOpenRead | fmShareDenyNone, compressedFile_);
    currentVolume_ = Record.FirstVolume;
    ForceDirectories(ExtractFileDir(ExpandFileName(Target)));
    TReplacementFile Output(Target);
    // Summed in 64 bits, so an offset_ plus DataStart past the 32-bit range is caught instead of
    // wrapping.
    const int64_t Start = int64_t{offset_} + Record.DataStart;
    if (Start > std::numeric_limits<int32_t>::max() || Archive->Seek(static_cast<int32_t>(Start), soFromBeginning) < 0)
        throw CorruptHeaders();
    InflateCurrentFile(Archive, Output.Stream(), Record);
    stats_.Finished = true;
    FireStats(OnStatus);
    // Checked after the final status, so handlers see the file finished even when it then fails on
    // size.
    if (Output.Stream().Size() != Record.FileSize)
        throw SizeMismatch(Record);
    Output.Commit(Record.FileDate);
}

void THrvcCompress::InflateCurrentFile(std::unique_ptr<TFileStream>& Archive, TStream& Target,
                                       const TFileHeaderRecord& Record)
{
    // The inflater pulls input through ReadArchive, which can replace Archive with the next
    // volume; hence the reference.
    TInflater Inflater([&](uint8_t* Buffer, int32_t Size) { return ReadArchive(Archive, Buffer, Size, Record); });
    // Inflated and written 64 KB at a time; progress goes out (and messages
    // are let through) for each 4 KB of it.
    std::vector<uint8_t> Output(kInflateOutputSize);
    for (int32_t Count; (Count = Inflater.NextBlock(Output.data(), kInflateOutputSize)) > 0;) {
        // Checked before writing, so no more than FileSize bytes ever reach the target.
        if (int64_t{stats_.Done} + Count > Record.FileSize)
            throw SizeMismatch(Record); // never more than the file had
        // A 64 KB block gives 16 statuses of 4096 bytes; a final block of 5000 gives one of 4096
        // and one of 904.
        for (int32_t At = 0; At < Count; At += kInflateBlockSize)
            AddExtracted(std::min(kInflateBlockSize, Count - At));
        WriteAll(Target, Output.data(), Count);
    }
}

void THrvcCompress::AddExtracted(int32_t Count)
{
    CheckAbort();
    ProcessPendingMessages();
    stats_.Done += Count;
    AddClamped(stats_.TotalDone, Count);
    stats_.Percent = PercentOf(stats_.Done, stats_.FileSize);
    stats_.TotalPercent = PercentOf(stats_.TotalDone, stats_.TotalSize);
    FireStats(OnStatus);
}

int32_t THrvcCompress::ReadArchive(std::unique_ptr<TFileStream>& Archive, uint8_t* Buffer, int32_t Size,
                                   const TFileHeaderRecord& Record)
{
    for (;;) {
        int64_t Wanted = Size;
        // On the last volume, reads stop at LastByte: with offset_ 0, LastByte 1499 and the
        // position at 1400, at most 100 bytes are read.
        if (currentVolume_ >= Record.LastVolume)
            Wanted = std::clamp<int64_t>(int64_t{offset_} + Record.LastByte + 1 - Archive->Position(), 0, Size);
        const int32_t Count = Wanted > 0 ? Archive->Read(Buffer, static_cast<int32_t>(Wanted)) : 0;
        // On an earlier volume a read of 0 means it is used up, so the next volume is opened and
        // read from its start.
        if (Count > 0 || currentVolume_ >= Record.LastVolume)
            return Count;
        ++currentVolume_;
        Archive = OpenVolume(currentVolume_, fmOpenRead | fmShareDenyNone, compressedFile_);
    }
}

// ---- TransferToDisks --------------------------------------------------------

void THrvcCompress::TransferToDisks(const std::string& DestDir, const std::string& FileName)
{
    abort_ = false;
    // With SilentAbort false, an EAbort sets Abort and passes on, unlike in Compress and Extract.
    Guarded([&] { TransferFiles(DestDir, FileName); }, false);
    // The table now describes the volume set, not CompressedFile.
    loaded_ = false;
}

void THrvcCompress::TransferFiles(const std::string& DestDir, const std::string& FileName)
{
    LoadUnlessLoaded();
    // The first volume is written under FileName itself; later ones take their number as the
    // extension.
    currentVolume_ = 1;
    // Set before the table is written, so the table written out marks the set as multi-volume.
    headers_.SetMultiVolume(true);
    headers_.ComputeTotals(stats_);
    const auto Source = OpenForReading(compressedFile_, CannotOpenArchive(compressedFile_));
    TVolumeWriter Volumes{ExcludeTrailingBackslash(DestDir), ExtractFileName(FileName), nullptr};
    std::string Path = IncludeTrailingBackslash(Volumes.Folder) + Volumes.FileName;
    Volumes.Stream = CreateArchiveFile(Path);
    // This first table only reserves its space; it is written again once every file's new place is
    // known.
    headers_.WriteTable(Volumes.Stream.get());
    for (int32_t I = 0; I < headers_.Count(); ++I) {
        TFileHeader& Header = *headers_.GetFileHeaders(I);
        Header.CopyToStats(stats_);
        const int64_t DataAt = int64_t{offset_} + Header.Record.DataStart;
        if (DataAt > std::numeric_limits<int32_t>::max() ||
            Source->Seek(static_cast<int32_t>(DataAt), soFromBeginning) < 0)
            throw CorruptHeaders();
        // DataStart becomes the position in the current volume where the file's data begin.
        Header.Record.DataStart = Volumes.Stream->Position();
        Header.Record.FirstVolume = static_cast<uint8_t>(currentVolume_);
        // CopyChunk returns 0 once the source is past the file's LastByte.
        while (CopyChunk(*Source, Volumes, Header.Record) > 0) {}
        // After a volume change, LastByte is a position in the last volume, and ReadArchive
        // applies it only there.
        Header.Record.LastByte = Volumes.Stream->Position() - 1;
        Header.Record.LastVolume = static_cast<uint8_t>(currentVolume_);
        // Path ends as the current volume's name in the latest folder; OpenVolume turns it into
        // volume 1's name by renumbering the extension.
        Path = IncludeTrailingBackslash(Volumes.Folder) + VolumeName(Volumes.FileName, currentVolume_);
    }
    // The last volume is closed before the first is opened for the final table.
    Volumes.Stream.reset();
    const auto First = OpenVolume(1, fmOpenReadWrite | fmShareDenyNone, Path);
    headers_.WriteTable(First.get());
}

int32_t THrvcCompress::CopyChunk(TStream& Source, TVolumeWriter& Volumes, const TFileHeaderRecord& Record)
{
    CheckAbort();
    // The bytes of this file's data left in the source, counted up to and including LastByte.
    const int64_t Left = int64_t{offset_} + Record.LastByte + 1 - Source.Position();
    if (Left <= 0)
        return 0;
    uint8_t Buffer[kCopyBlockSize];
    const int32_t Count = Source.Read(Buffer, static_cast<int32_t>(std::min<int64_t>(Left, kCopyBlockSize)));
    if (Count <= 0)
        throw CorruptHeaders(); // the archive ends inside a file's data
    ProcessPendingMessages();
    const int32_t Written = Volumes.Stream->Write(Buffer, Count);
    // A short write means the volume is full: the rest of the block starts the new volume, and a
    // second short write ends the transfer.
    if (Written < Count) {
        NextVolume(Volumes);
        if (Volumes.Stream->Write(Buffer + Written, Count - Written) != Count - Written)
            throw TooLittleSpace();
    }
    stats_.Done += Count;
    AddClamped(stats_.TotalDone, Count);
    // Progress here is measured against compressed sizes, since the data are copied without
    // inflating.
    stats_.Percent = PercentOf(stats_.Done, stats_.CompressedSize);
    stats_.TotalPercent = PercentOf(stats_.TotalDone, stats_.TotalCompressed);
    FireStats(OnStatus);
    return Count;
}

void THrvcCompress::NextVolume(TVolumeWriter& Volumes)
{
    // The full volume is closed before the handler runs, so the disk can be changed.
    Volumes.Stream.reset();
    ++currentVolume_;
    // The volume number is stored in a byte, so a 256th volume cannot be recorded.
    if (currentVolume_ > kLastVolumeNumber)
        throw TooLittleSpace();
    if (!OnNewDisk)
        throw EHrvcCompress(
            "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted");
    // A folder changed by the handler holds for all later volumes and for reopening volume 1.
    OnNewDisk(this, currentVolume_, Volumes.Folder);
    Volumes.Stream = CreateArchiveFile(IncludeTrailingBackslash(Volumes.Folder) +
                                       VolumeName(Volumes.FileName, currentVolume_));
}

// ---- CopyFile ---------------------------------------------------------------

void THrvcCompress::CopyFile(const std::string& Source, const std::string& Dest)
{
    abort_ = false;
    skipFile_ = false;
    // offset_ is set to 0 here and stays 0 after the copy.
    offset_ = 0;
    // TargetName builds the target from these two parts when OnReplace fires.
    extractDirectory_ = ExtractFileDir(Dest);
    destFileName_ = ExtractFileName(Dest);
    std::string Target = Dest;
    if (!ShouldWrite(Target, [&] { return TVersionResource::IsFileNewerByName(Source, Target, overwrite_); }))
        return;
    // stats_ is reset only once the copy goes ahead, so a skipped copy reports nothing.
    stats_ = TlzhFileStats();
    stats_.FileName = Source;
    const auto Input = OpenForReading(Source, CannotOpenFile(Source));
    stats_.FileSize = Input->Size();
    // The source's date is read before copying and passed to Commit.
    const TDateTime Date = FileDateToDateTime(FileGetDate(Input->Handle()));
    TReplacementFile Output(Target);
    uint8_t Buffer[kCopyBlockSize];
    for (;;) {
        CheckAbort();
        const int32_t Count = Input->Read(Buffer, kCopyBlockSize);
        WriteAll(Output.Stream(), Buffer, Count);
        stats_.Done += Count;
        AddClamped(stats_.TotalDone, Count);
        // With a single file, its percent is also the total percent.
        stats_.Percent = stats_.TotalPercent = PercentOf(stats_.Done, stats_.FileSize);
        FireStats(OnStatus);
        ProcessPendingMessages();
        // A short read ends the copy; a file whose size is a multiple of 8192 ends after one more
        // read of 0 bytes, which writes nothing.
        if (Count < kCopyBlockSize)
            break;
    }
    Output.Commit(Date);
    stats_.Finished = true;
    FireStats(OnStatus);
}
