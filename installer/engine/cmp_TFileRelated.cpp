/*
 * Implements the archive-backed node: naming its archive through a path specifier, finding the net
 * location up the container chain, and fetching its net archive. Download first reuses a copy an
 * earlier run recorded under the run key, else checks the location's login, downloads into a fresh
 * temporary ".1" file, keeps it only when IsWholeArchive accepts it, and records it under the run
 * key. While downloading, the location's handler feeds ReportDownload, which raises a file
 * container's OnDataReceived, broadcasts ncDownloadStatus and informs the container above. Refer
 * registers free notifications that Notification answers by clearing the field, so neither pointer
 * dangles.
 */
#include "installer/engine/cmp_TFileRelated.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>

namespace {

// The registry root that the run records are read from, written to and deleted under.
constexpr int32_t kHKLM = 4;

// Points Field at Value, so that Self hears when Value goes and no longer
// hears of the component it named before.
template <class T>
void Refer(TComponent* Self, T*& Field, T* Value)
{
    // Passing the component already held drops and then re-adds its notification, so it stays
    // registered once.
    if (Field)
        Field->RemoveFreeNotification(Self);
    Field = Value;
    if (Value)
        Value->FreeNotification(Self);
}

// A fresh temporary file name with the extension ".1".
std::string TemporaryArchiveName()
{
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    // GetTempFileNameA with 0 creates the file it names; that file is moved to the ".1" name only
    // when nothing holds that name, else deleted and another tried, up to 100 times, e.g.
    // "VLN1A2.tmp" becomes "VLN1A2.1".
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        char name[MAX_PATH] = {};
        // When no name can be made, the loop stops and the throw below reports it.
        if (!GetTempFileNameA(folder, "VLN", 0, name))
            break;
        const std::string archive = ChangeFileExt(name, ".1");
        const bool free = !FileExists(archive);
        if (free && MoveFileA(name, archive.c_str()))
            return archive;
        DeleteFileA(name);
    }
    throw IEFileRelated("Cannot make a temporary file for the download");
}

// Whether Path holds a whole archive of one file: its head and every header
// read, and the file ending exactly where the data of its last file ends. A
// download cut short or a server's error page fails this.
bool IsWholeArchive(const std::string& Path)
{
    try {
        TFileStream stream(Path, fmOpenRead | fmShareDenyWrite);
        TFileHeaders headers;
        // Any failure to open or parse lands in the catch and counts as not whole.
        headers.ReadTable(&stream, 0);
        if (headers.MultiVolume())
            return false;
        // An archive without files must be exactly its head and nothing more.
        if (headers.Count() == 0)
            return stream.Size() == kArchiveHeadSize;
        const TFileHeaderRecord& last = headers.GetFileHeaders(headers.Count() - 1)->Record;
        // Both the last header's link and its data end must meet the file's end, e.g. size 5000
        // needs NextHeader 5000 and LastByte 4999; LastByte is widened so adding one cannot wrap.
        return last.NextHeader == stream.Size() && int64_t{last.LastByte} + 1 == stream.Size();
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

// TFileRelated

TFileRelated::TFileRelated(TComponent* AOwner) : TInstallObject(AOwner)
{
}

const TMetaClass& TFileRelated::StaticClass()
{
    // The streamed defaults match the fields' initial values in the header.
    static const TMetaClass Class =
        TClassBuilder<TFileRelated>("TFileRelated", &TInstallObject::StaticClass())
            .String("ArchiveFile", &TFileRelated::ArchiveFile, &TFileRelated::SetArchiveFile)
            .Component("ArchiveFileType", &TFileRelated::ArchiveFileType, &TFileRelated::SetArchiveFileType)
            .Enum("AddToArchive", LzhCommandType(), &TFileRelated::AddToArchive, &TFileRelated::SetAddToArchive)
            .Default(lzcOverwrite)
            .Boolean("Net", &TFileRelated::Net, &TFileRelated::SetNet)
            .Default(false)
            .Component("NetLocation", &TFileRelated::NetLocation, &TFileRelated::SetNetLocation)
            .Build();
    return Class;
}

void TFileRelated::SetArchiveFile(const std::string& Value)
{
    // Under these two specifier kinds the specifier alone names the archive, so the name is kept
    // empty and ArchivePath adds nothing to its path.
    const bool named = dynamic_cast<TpsContainerArchiveFile*>(archiveFileType_) ||
        dynamic_cast<TpsMainArchiveFile*>(archiveFileType_);
    archiveFile_ = named ? std::string() : Value;
}

void TFileRelated::SetArchiveFileType(TCustomPathSpecifier* Value)
{
    Refer(this, archiveFileType_, Value);
    // Re-applying the name clears it when the new type names the archive itself; switching back
    // does not bring the old name back.
    SetArchiveFile(archiveFile_);
}

std::string TFileRelated::ArchivePath()
{
    if (!archiveFileType_)
        return archiveFile_;
    std::string path;
    // The specifier's path comes first and ArchiveFile is appended as given, with no separator
    // added here.
    archiveFileType_->GetPath(this, path);
    return path + archiveFile_;
}

void TFileRelated::SetNetLocation(TCustomNetInstallLocation* Value)
{
    Refer(this, netLocation_, Value);
}

void TFileRelated::Notification(TComponent* AComponent, TOperation Operation)
{
    TInstallObject::Notification(AComponent, Operation);
    // Only removals matter: the field naming the departing component is cleared so it is not used
    // after it is freed.
    if (Operation != opRemove)
        return;
    if (AComponent == archiveFileType_)
        archiveFileType_ = nullptr;
    if (AComponent == netLocation_)
        netLocation_ = nullptr;
}

void TFileRelated::AttachAtDesignTime()
{
    // Only when attaching succeeds does the object take its container's archive specifier, which
    // also clears ArchiveFile.
    if (AttachToInstall())
        SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
}

TCustomNetInstallLocation* TFileRelated::FindNetLocation() const
{
    // The nearest node with its own location wins, e.g. a file without one inside a container with
    // one gets the container's; a node that is not a TInstallObject ends the walk.
    for (const TInstallContainer* node = this; node;) {
        const auto* related = dynamic_cast<const TFileRelated*>(node);
        if (related && related->netLocation_)
            return related->netLocation_;
        const auto* object = dynamic_cast<const TInstallObject*>(node);
        node = object ? object->Container() : nullptr;
    }
    TCustomInstall* install = CurrentInstall();
    return install ? install->NetLocation() : nullptr;
}

std::string TFileRelated::RemoteFolder() const
{
    const TCustomNetInstallLocation* location = FindNetLocation();
    if (!location)
        throw CreateFmt<IEFileRelated>("Could not find a net install location for %s", {Name()});
    const TLoginInformation& login = *location->LoginInformation();
    std::string directory = login.Directory();
    // A blank or all-space directory is replaced by the protocol's identifier without its first
    // two characters.
    if (Trim(directory).empty())
        directory = InternetProtocolType().Identifier(login.Protocol()).substr(2);
    return FileNameSafe(login.Hostname()) + "\\" + FileNameSafe(directory);
}

bool TFileRelated::HasLocalCopy() const
{
    // A recorded path whose file was removed counts as no copy, so Download fetches again.
    return !localArchive_.empty() && FileExists(localArchive_);
}

const std::string& TFileRelated::LocalArchivePath() const
{
    if (localArchive_.empty())
        throw CreateFmt<IEFileContainer>(
            "%s has not yet downloaded the archive file and therefore cannot retrieve the path of the archive file",
            {Name()});
    return localArchive_;
}

void TFileRelated::TakeRecordedLocalCopy()
{
    // Nothing is taken when a copy is already held or there is no run key to look under.
    if (HasLocalCopy() || CurrentRunKey().empty())
        return;
    const std::string record = CurrentRunKey() + "\\" + Name();
    const std::string recorded = RegReadString(kHKLM, record, "LocalFile", "");
    if (recorded.empty())
        return;
    if (IsWholeArchive(recorded)) {
        localArchive_ = recorded;
        return;
    }
    // A copy that is gone or damaged is fetched again: its record goes with it.
    DeleteFileA(recorded.c_str());
    RegDeleteKeyTree(kHKLM, record);
}

void TFileRelated::Download()
{
    // The recorded copy is tried first so an earlier run's download is reused instead of fetched
    // again.
    TakeRecordedLocalCopy();
    if (HasLocalCopy())
        return;
    TCustomNetInstallLocation* location = FindNetLocation();
    if (!location)
        throw CreateFmt<IEFileRelated>("Could not find a net install location for %s", {Name()});
    if (!location->LoginInformation()->Valid()) {
        // The message blames the object's own NetLocation only when that is the location found;
        // otherwise the install's login information.
        if (location == netLocation_)
            throw CreateFmt<IEFileRelated>("%s could not install itself because the TNetLocation component's "
                                           "properties, in the NetLocation property, have not been filled in",
                                           {Name()});
        throw CreateFmt<IEFileRelated>("%s could not install itself because the LoginInformation property of the "
                                       "TInstall component has not been properly filled in",
                                       {Name()});
    }
    const std::string local = TemporaryArchiveName();
    // Until dismissed after the check, the guard deletes the temporary file, so an abort, a failed
    // download or a damaged archive leaves nothing behind.
    DismissableScopeGuard removeLocal([&local] { DeleteFileA(local.c_str()); });
    location->DataReceivedHandler = [this](TObject*, const std::string& FileName, int32_t Bytes, int32_t TotalBytes,
                                           int32_t FileSize,
                                           const char*) { ReportDownload(FileName, Bytes, TotalBytes, FileSize); };
    {
        // The handler is removed even when Download throws, so the location does not call into
        // this object afterwards.
        ScopeGuard unhook([location] { location->DataReceivedHandler = nullptr; });
        location->Download(Name() + ".1", local);
    }
    if (DownloadAborted())
        throw EAIUserAbort();
    if (!IsWholeArchive(local))
        throw CreateFmt<IEFileRelated>("The archive %s downloaded for %s is incomplete or damaged",
                                       {Name() + ".1", Name()});
    removeLocal.Dismiss();
    localArchive_ = local;
    // A failed registry write is ignored: the copy is still used in this run, only not remembered
    // for the next.
    if (!CurrentRunKey().empty()) {
        try {
            RegWriteString(kHKLM, CurrentRunKey() + "\\" + Name(), "LocalFile", local);
        } catch (const Exception&) {
        }
    }
}

void TFileRelated::ReportDownload(const std::string& FileName, int32_t Bytes, int32_t TotalBytes, int32_t FileSize)
{
    TDownloadStatusParameter status;
    status.Bytes = Bytes;
    status.FileName = FileName;
    status.FileSize = FileSize;
    status.TotalBytes = TotalBytes;
    // Worked out in 64 bits and clamped to 0..100, e.g. 512 of 2048 bytes gives 25; a file size of
    // 0 gives 0.
    status.PercentDone = FileSize > 0
        ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{TotalBytes} * 100 / FileSize, 0, 100))
        : 0;
    // Only a file container has OnDataReceived; the other objects report through the broadcast and
    // their container alone.
    if (auto* container = dynamic_cast<TFileContainer*>(this); container && container->OnDataReceived)
        container->OnDataReceived(this, FileName, Bytes, TotalBytes, FileSize, nullptr);
    Broadcast(this, ncDownloadStatus, &status);
    if (Container())
        Container()->DoInformationEventControl(this, scDataReceived, &status);
}
