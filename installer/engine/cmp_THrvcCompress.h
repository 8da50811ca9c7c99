// The installer's archive: files deflated one by one behind fixed 172-byte
// headers, in one file or spread over a set of volumes ("files.1",
// "files.2", ...) that fit on disks. It compresses files into the archive,
// extracts them under an overwrite rule, splits an archive into a volume set,
// and copies plain files under the same rule.
#pragma once

#include "installer/engine/HrvcErrors.h"
#include "installer/engine/HrvcFileHeaders.h"
#include "installer/engine/InstallHost.h"
#include "installer/engine/cmp_TVersion.h"
#include "installer/engine/types_Harvicor.h"
#include "platform/classes/core/Component.h"
#include "platform/rtl/StringList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TFileStream;
class THrvcCompress;

enum TCompressionLevel : uint8_t { colNone, colFastest, colDefault, colMax };
const TEnumType& CompressionLevelType();

// The name a file stored as StoredName is extracted under: its file part,
// with "\", "/" and ":" all separating, so that no name leads out of the
// folder it is written to; "" when no file name is left ("", ".", "..", or
// only dots and blanks, which file systems drop). Whoever looks for an
// extracted file names it with this.
std::string ExtractedFileName(const std::string& StoredName);

using TlzhFileStatsEvent = std::function<void(THrvcCompress* HrvcCompress, const TlzhFileStats& FileStats)>;
// Path: the folder (without trailing backslash) where the volume is looked
// for or written; the handler may change it.
using TlzhNewDiskEvent = std::function<void(THrvcCompress* HrvcCompress, int32_t DiskNumber, std::string& Path)>;

enum THrvcOperation : uint8_t { hoNone, hoCompressing, hoExtracting };

// The number of file ids the id table maps (0..1999).
constexpr int32_t kFileIdCount = 2000;

class THrvcCompress : public TComponent {
public:
    explicit THrvcCompress(TComponent* AOwner);
    ~THrvcCompress() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Abort() const { return abort_; }
    void SetAbort(bool Value) { abort_ = Value; }
    const std::string& CompressedFile() const { return compressedFile_; }
    // Keeps the header table only when it is a volume set's and the new name
    // is a volume of the same set.
    void SetCompressedFile(const std::string& Value);
    TCompressionLevel CompressionLevel() const { return compressionLevel_; }
    void SetCompressionLevel(TCompressionLevel Value) { compressionLevel_ = Value; }
    const std::string& ExtractDirectory() const { return extractDirectory_; }
    void SetExtractDirectory(const std::string& Value) { extractDirectory_ = Value; }
    TStrings* FilesToProcess() const { return filesToProcess_.get(); }
    // Removes the blank lines from Value, then copies it.
    void SetFilesToProcess(TStrings* Value);
    int32_t Offset() const { return offset_; }
    void SetOffset(int32_t Value) { offset_ = Value; }
    TOverwriteType Overwrite() const { return overwrite_; }
    void SetOverwrite(TOverwriteType Value) { overwrite_ = Value; }

    TNotifyEvent OnAborted;
    TlzhFileStatsEvent OnAfterAdding;
    TlzhFileStatsEvent OnBeforeAdding;
    TlzhFileStatsEvent OnAfterExtracting; // no operation fires it
    TlzhFileStatsEvent OnBeforeExtracting;
    TNotifyEvent OnFullDisk;
    TlzhFileStatsEvent OnListing; // no operation fires it
    TlzhNewDiskEvent OnNewDisk;
    TlzhFileStatsEvent OnReplace;
    TlzhFileStatsEvent OnStatus;

    // The name the next file is extracted under; empty: the stored name's file part.
    const std::string& DestFileName() const { return destFileName_; }
    void SetDestFileName(const std::string& Value) { destFileName_ = Value; }
    // Set by OnBeforeExtracting or OnReplace to leave the current file alone.
    bool SkipFile() const { return skipFile_; }
    void SetSkipFile(bool Value) { skipFile_ = Value; }
    int32_t CurrentVolume() const { return currentVolume_; }
    const TlzhFileStats& FileStats() const { return stats_; }
    THrvcOperation State() const { return state_; }

    // The number of files; reads the table unless it is in memory.
    int32_t FileCount();
    // The stats of file Index (from 0) with the archive's totals.
    TlzhFileStats GetFileStats(int32_t Index);
    // The header index of the file stored under Name (a path, or a line of
    // FilesToProcess), without regard to case; -1 when there is none.
    int32_t IndexOfName(const std::string& Name);
    // The header index of a file id; -1 when no file carries it.
    int32_t IndexOfId(int32_t Id);

    // Adds FilesToProcess to CompressedFile (a new archive unless Append),
    // each stamped with FileId.
    void Compress(bool Append, int32_t FileId);
    // Extracts every file named in FilesToProcess into ExtractDirectory.
    void Extract();
    // Writes the archive as the volume set FileName in DestDir, asking for a
    // new disk through OnNewDisk whenever one is full.
    void TransferToDisks(const std::string& DestDir, const std::string& FileName);
    // Copies a plain file under the Overwrite rule.
    void CopyFile(const std::string& Source, const std::string& Dest);

    // Whoever handles what is queued between blocks; the plain host (nothing
    // handled) until one is given. The host must outlive its use here.
    TInstallHost& Host() const { return *host_; }
    void SetHost(TInstallHost& Value) { host_ = &Value; }

protected:
    // A write came short: OnFullDisk, or EhcDiskFull without a handler.
    virtual void DiskFull();

private:
    // The volume being written by TransferToDisks, its folder (which OnNewDisk
    // may change) and the set's file name.
    struct TVolumeWriter {
        std::string Folder;
        std::string FileName;
        std::unique_ptr<TFileStream> Stream;
    };

    void ReadHeaders();
    void LoadUnlessLoaded();
    // Resets the totals of the stats for the table.
    void ComputeTotals();
    void ResetIdTable();
    void EnterId(int32_t Id, int32_t Index);

    void CheckAbort() const;
    // Lets the window thread handle what is queued (a Cancel button setting
    // Abort) between blocks.
    void ProcessPendingMessages();
    void FireStats(const TlzhFileStatsEvent& Event);
    // A write that comes short calls DiskFull.
    void WriteAll(TStream& Stream, const void* Data, int32_t Count);
    // Runs an operation with the archive's exception rules: EhcAborted fires
    // OnAborted and ends it normally, EAbort ends it silently when
    // SilentAbort, anything else sets Abort and passes on.
    void Guarded(const std::function<void()>& Operation, bool SilentAbort);
    // Opens volume Volume of the archive at Path (a single-file archive: Path
    // itself), asking through OnNewDisk for a missing one; Path becomes the
    // name opened.
    std::unique_ptr<TFileStream> OpenVolume(int32_t Volume, uint16_t Mode, std::string& Path);
    // ExtractDirectory + DestFileName, DestFileName reduced to a safe file part.
    std::string TargetName();
    // Whether Target is to be written: an existing one is judged by Compare
    // (replacing fires OnReplace and takes the target again); SkipFile wins.
    bool ShouldWrite(std::string& Target, const std::function<TFileComparison()>& Compare);

    void CompressFiles(bool Append, int32_t FileId);
    void AddFile(TFileStream& Archive, int32_t Index, int32_t FileId);
    void DeflateCurrentFile(TStream& Source, TStream& Archive, const TFileHeader& Header);
    void AddStatus(int32_t Read, int32_t Written);

    void ExtractFile(const std::string& Line);
    void WriteExtracted(const TFileHeaderRecord& Record, const std::string& Target);
    void InflateCurrentFile(std::unique_ptr<TFileStream>& Archive, TStream& Target, const TFileHeaderRecord& Record);
    // Count more bytes of the current file are inflated: the abort test,
    // pending messages and a status.
    void AddExtracted(int32_t Count);
    // The next compressed bytes of the current file, going on to its next
    // volume at the end of one.
    int32_t ReadArchive(std::unique_ptr<TFileStream>& Archive, uint8_t* Buffer, int32_t Size,
                        const TFileHeaderRecord& Record);

    void TransferFiles(const std::string& DestDir, const std::string& FileName);
    int32_t CopyChunk(TStream& Source, TVolumeWriter& Volumes, const TFileHeaderRecord& Record);
    void NextVolume(TVolumeWriter& Volumes);

    bool abort_ = false;
    std::string compressedFile_;
    TCompressionLevel compressionLevel_ = colMax;
    std::string extractDirectory_;
    std::unique_ptr<TStringList> filesToProcess_;
    int32_t offset_ = 0;
    TOverwriteType overwrite_ = owAlways;

    std::string destFileName_;
    bool skipFile_ = false;
    int32_t currentVolume_ = 0;
    TlzhFileStats stats_;
    bool loaded_ = false;
    THrvcOperation state_ = hoNone;
    TFileHeaders headers_;
    // The totals of the table as read from the archive, once summed.
    std::optional<TlzhFileStats> loadedTotals_;
    std::array<int32_t, kFileIdCount> idTable_;
    TInstallHost* host_ = &PlainInstallHost();
};
