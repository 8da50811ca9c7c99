#include "installer/engine/cmp_TInstallFile.h"

#include "installer/engine/HrvcReplacementFile.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/cmp_TVersion.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/Application.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/MessageDialogs.h"
#include "platform/classes/Registry.h"
#include "platform/classes/Screen.h"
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
#include "platform/win/kernel/VersionInfo.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

namespace {

constexpr int32_t kHKLM = 4;
const char* const kSharedDLLsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";
// The value under the run key's subkey of a file that keeps the path a
// replacement at the restart puts it at.
const char* const kReplacedPathValue = "ReplacedPath";

std::bitset<kFileIdCount>& TakenIds()
{
    static std::bitset<kFileIdCount> Ids;
    return Ids;
}

int32_t TakeLowestFreeId()
{
    for (int32_t id = 0; id < kFileIdCount; ++id)
        if (!TakenIds().test(static_cast<size_t>(id))) {
            TakenIds().set(static_cast<size_t>(id));
            return id;
        }
    throw IECustomInstallFile(Format("No file id is left: an archive holds at most %d files", {kFileIdCount}));
}

void Erase(std::vector<TCustomInstallFile*>& List, TCustomInstallFile* File)
{
    List.erase(std::remove(List.begin(), List.end(), File), List.end());
}

TCustomInstallFile* FileOf(TObject* Parameter)
{
    auto* file = dynamic_cast<TCustomInstallFile*>(Parameter);
    if (!file)
        throw IEFileContainer("DoInformationEventControl parameter is not TInstallFile");
    return file;
}

// The [file, parameter] list of a status code.
template <class P>
std::pair<TCustomInstallFile*, P*> PairOf(TObject* Parameter)
{
    auto* list = dynamic_cast<TList*>(Parameter);
    if (!list)
        throw IEFileContainer("DoInformationEventControl--PO is not a TList object");
    if (list->Count() < 2)
        throw IEFileContainer("DoInformationEventControl--Not engouh parameters for status event");
    auto* file = dynamic_cast<TCustomInstallFile*>(static_cast<TObject*>(list->Items(0)));
    if (!file)
        throw IEFileContainer("DoInformationEventControl says bad first parameter");
    auto* second = dynamic_cast<P*>(static_cast<TObject*>(list->Items(1)));
    if (!second)
        throw IEFileContainer("DoInformationEventControl says bad second parameter");
    return {file, second};
}

int32_t PercentOfTotal(int64_t Done, int64_t Total)
{
    if (Total <= 0)
        return 0;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(Done) / static_cast<double>(Total) * 100.0));
}

// A program file (DestName ".EXE") must be runnable where it lands at Path,
// as every program is on Windows.
void MakeRunnableIfProgram(const std::string& DestName, const std::string& Path)
{
    if (SameText(ExtractFileExt(DestName), ".EXE"))
        MakeProgramRunnable(Path.c_str());
}

// Points Field at Value, so that Self hears when Value goes and no longer
// hears of the component it named before.
template <class T>
void Refer(TComponent* Self, T*& Field, T* Value)
{
    if (Field)
        Field->RemoveFreeNotification(Self);
    Field = Value;
    if (Value)
        Value->FreeNotification(Self);
}

TCustomPathSpecifier* Specifier(const TMetaClass& Class)
{
    return PathSpecifiers().SpecifierOfClass(Class);
}

// Folder + "\" + Path, with one backslash between them.
std::string JoinPath(const std::string& Folder, const std::string& Path)
{
    const size_t start = Path.find_first_not_of('\\');
    return AddBackslash(Folder) + (start == std::string::npos ? std::string() : Path.substr(start));
}

// Path without its drive ("C:").
std::string WithoutDrive(const std::string& Path)
{
    return Path.size() >= 2 && Path[1] == ':' ? Path.substr(2) : Path;
}

// The archives the running compress run of a container tree has begun
// anew: whoever names one of them later in the run adds to it, so nothing
// compressed into it is lost. None outside a run.
std::optional<std::set<std::string>>& ArchivesOfTheRun()
{
    static std::optional<std::set<std::string>> Archives;
    return Archives;
}

std::string ArchiveKey(const std::string& Archive)
{
    return UpperCase(ExpandFileName(Archive));
}

// Whether Archive was begun in the compress run; from now on it is.
bool BegunInThisRun(const std::string& Archive)
{
    return ArchivesOfTheRun() && !ArchivesOfTheRun()->insert(ArchiveKey(Archive)).second;
}

void DeleteArchiveOf(const std::string& Owner, const std::string& Archive)
{
    if (BegunInThisRun(Archive))
        return;
    if (FileExists(Archive) && !DeleteFileA(Archive.c_str()))
        throw CreateFmt<IEFileContainer>("%s cannot delete the archive file %s", {Owner, Archive});
}

// A fresh temporary file name with the extension ".1".
std::string TemporaryArchiveName()
{
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        char name[MAX_PATH] = {};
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
        headers.ReadTable(&stream, 0);
        if (headers.MultiVolume())
            return false;
        if (headers.Count() == 0)
            return stream.Size() == kArchiveHeadSize;
        const TFileHeaderRecord& last = headers.GetFileHeaders(headers.Count() - 1)->Record;
        return last.NextHeader == stream.Size() && int64_t{last.LastByte} + 1 == stream.Size();
    } catch (const Exception&) {
        return false;
    }
}

// Whether the file's version information says "OLESelfRegister" in its
// first language's strings.
bool IsSelfRegistering(const std::string& Path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(Path, &handle);
    if (size == 0)
        return false;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoA(Path, handle, size, block.data()))
        return false;
    const void* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4)
        return false;
    uint16_t ids[2] = {};
    std::memcpy(ids, translation, sizeof ids);
    char key[64] = {};
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04X%04X\\OLESelfRegister", ids[0], ids[1]);
    const void* value = nullptr;
    return VerQueryValueA(block.data(), key, &value, &length) != 0;
}

// Whether an open handle keeps the file at Path busy, so that it can be
// neither deleted nor replaced.
bool FileInUse(const std::string& Path)
{
    const HANDLE file = CreateFileA(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The folders whose replacement leftovers this install run removed.
std::set<std::string>& CleanedFolders()
{
    static std::set<std::string> Folders;
    return Folders;
}

// Removes what a killed run left of its replacements in Folder, once a run.
void RemoveLeftoversOnce(const std::string& Folder)
{
    if (CleanedFolders().insert(UpperCase(Folder)).second)
        RemoveReplacementLeftovers(Folder);
}

std::string BlankDestinationText()
{
    return "Cannot compress,copy, or install the following file because it's destination directory is blank. File is "
           ":%s";
}

std::string BlankArchiveText()
{
    return "Cannot either compress or decompress the following file because it's archive file property is blank. "
           "File is :%s";
}

} // namespace

const TEnumType& InstallFileTypeType()
{
    static const TEnumType Type(
        "TInstallFileType",
        {"iftNormal", "iftJustADLL", "iftApplicationSpecificDLL", "iftVendorSharedDLL", "iftSystemWideDLL"});
    return Type;
}

std::vector<TCustomInstallFile*>& InstallFiles()
{
    static std::vector<TCustomInstallFile*> Files;
    return Files;
}

std::vector<TCustomInstallFile*>& RegistrationRetries()
{
    static std::vector<TCustomInstallFile*> Files;
    return Files;
}

TScreenCursor::TScreenCursor(int16_t Cursor) : previous_(Screen ? Screen->Cursor() : crDefault)
{
    if (Screen)
        Screen->SetCursor(Cursor);
}

TScreenCursor::~TScreenCursor()
{
    if (Screen)
        Screen->SetCursor(previous_);
}

// TFileRelated

TFileRelated::TFileRelated(TComponent* AOwner) : TInstallObject(AOwner)
{
}

const TMetaClass& TFileRelated::StaticClass()
{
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
    const bool named = dynamic_cast<TpsContainerArchiveFile*>(archiveFileType_) ||
        dynamic_cast<TpsMainArchiveFile*>(archiveFileType_);
    archiveFile_ = named ? std::string() : Value;
}

void TFileRelated::SetArchiveFileType(TCustomPathSpecifier* Value)
{
    Refer(this, archiveFileType_, Value);
    SetArchiveFile(archiveFile_);
}

std::string TFileRelated::ArchivePath()
{
    if (!archiveFileType_)
        return archiveFile_;
    std::string path;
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
    if (Operation != opRemove)
        return;
    if (AComponent == archiveFileType_)
        archiveFileType_ = nullptr;
    if (AComponent == netLocation_)
        netLocation_ = nullptr;
}

void TFileRelated::AttachAtDesignTime()
{
    if (AttachToInstall())
        SetArchiveFileType(Specifier(TpsContainerArchiveFile::StaticClass()));
}

TCustomNetInstallLocation* TFileRelated::FindNetLocation() const
{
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
    if (Trim(directory).empty())
        directory = InternetProtocolType().Identifier(login.Protocol()).substr(2);
    return FileNameSafe(login.Hostname()) + "\\" + FileNameSafe(directory);
}

bool TFileRelated::HasLocalCopy() const
{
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
    TakeRecordedLocalCopy();
    if (HasLocalCopy())
        return;
    TCustomNetInstallLocation* location = FindNetLocation();
    if (!location)
        throw CreateFmt<IEFileRelated>("Could not find a net install location for %s", {Name()});
    if (!location->LoginInformation()->Valid()) {
        if (location == netLocation_)
            throw CreateFmt<IEFileRelated>("%s could not install itself because the TNetLocation component's "
                                           "properties, in the NetLocation property, have not been filled in",
                                           {Name()});
        throw CreateFmt<IEFileRelated>("%s could not install itself because the LoginInformation property of the "
                                       "TInstall component has not been properly filled in",
                                       {Name()});
    }
    const std::string local = TemporaryArchiveName();
    DismissableScopeGuard removeLocal([&local] { DeleteFileA(local.c_str()); });
    location->DataReceivedHandler = [this](TObject*, const std::string& FileName, int32_t Bytes, int32_t TotalBytes,
                                           int32_t FileSize,
                                           const char*) { ReportDownload(FileName, Bytes, TotalBytes, FileSize); };
    {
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
    status.PercentDone = FileSize > 0
        ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{TotalBytes} * 100 / FileSize, 0, 100))
        : 0;
    if (auto* container = dynamic_cast<TFileContainer*>(this); container && container->OnDataReceived)
        container->OnDataReceived(this, FileName, Bytes, TotalBytes, FileSize, nullptr);
    Broadcast(this, ncDownloadStatus, &status);
    if (Container())
        Container()->DoInformationEventControl(this, scDataReceived, &status);
}

// TArchiveSettings

TArchiveSettings::TArchiveSettings(TFileRelated& AObject)
    : Object(AObject), AddToArchive(AObject.AddToArchive()), ArchiveFile(AObject.ArchiveFile()),
      ArchiveFileType(AObject.ArchiveFileType()), Include(AObject.Include())
{
}

void TArchiveSettings::Restore() const
{
    Object.SetAddToArchive(AddToArchive);
    Object.SetArchiveFileType(ArchiveFileType);
    Object.SetArchiveFile(ArchiveFile);
    Object.SetInclude(Include);
}

// TFileContainer

TFileContainer::TFileContainer(TComponent* AOwner) : TFileRelated(AOwner)
{
    AttachAtDesignTime();
}

TFileContainer::~TFileContainer()
{
    FreeChildrenOfKind(kInstallFileKind);
}

const TMetaClass& TFileContainer::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TFileContainer>("TFileContainer", &TFileRelated::StaticClass())
            .Boolean("AllowChangeDir", &TFileContainer::AllowChangeDir, &TFileContainer::SetAllowChangeDir)
            .Default(true)
            .Boolean("AllowChoice", &TFileContainer::AllowChoice, &TFileContainer::SetAllowChoice)
            .Default(true)
            .Object("Description", &TFileContainer::Description, &TFileContainer::SetDescription)
            .Event("OnBeforeInstallObjects", &TFileContainer::OnBeforeInstallObjects)
            .Event("OnAfterInstallObjects", &TFileContainer::OnAfterInstallObjects)
            .Event("OnNewDisk", &TFileContainer::OnNewDisk)
            .Event("OnReplacing", &TFileContainer::OnReplacing)
            .Event("OnStatus", &TFileContainer::OnStatus)
            .Event("OnDataReceived", &TFileContainer::OnDataReceived)
            .Build();
    return Class;
}

int64_t TFileContainer::IncludedSize(bool All) const
{
    return SumOfFiles(All, &TCustomInstallFile::ArchiveSize);
}

int64_t TFileContainer::IncludedCompressedSize(bool All) const
{
    return SumOfFiles(All, &TCustomInstallFile::CompressedSize);
}

int64_t TFileContainer::SumOfFiles(bool All, int32_t (TCustomInstallFile::*SizeOf)() const) const
{
    int64_t total = 0;
    for (int32_t i = 0; i < ChildCount(); ++i) {
        TInstallContainer* child = Child(i);
        if (!All && !child->IsIncluded())
            continue;
        if (auto* file = dynamic_cast<TCustomInstallFile*>(child))
            total += (file->*SizeOf)();
        else if (auto* container = dynamic_cast<TFileContainer*>(child))
            total += container->SumOfFiles(All, SizeOf);
    }
    return total;
}

void TFileContainer::ReadArchiveInfo()
{
    for (int32_t i = 0; i < ChildCount(); ++i) {
        TInstallContainer* child = Child(i);
        if (auto* file = dynamic_cast<TCustomInstallFile*>(child)) {
            const std::string path = file->InfoArchivePath();
            if (path.empty())
                continue;
            if (SameText(path, CurrentInstall() ? CurrentInstall()->ArchivePath() : std::string())) {
                MainArchive().SetCompressedFile(path);
                file->ReadInfoFromArchive(MainArchive());
                continue;
            }
            THrvcCompress archive(nullptr);
            archive.SetCompressedFile(path);
            file->ReadInfoFromArchive(archive);
        } else if (auto* container = dynamic_cast<TFileContainer*>(child)) {
            container->ReadArchiveInfo();
        }
    }
}

void TFileContainer::ReadSourceInfo()
{
    for (int32_t i = 0; i < ChildCount(); ++i) {
        TInstallContainer* child = Child(i);
        if (auto* file = dynamic_cast<TCustomInstallFile*>(child))
            file->ReadInfoFromSource();
        else if (auto* container = dynamic_cast<TFileContainer*>(child))
            container->ReadSourceInfo();
    }
}

bool TFileContainer::HasNetFiles() const
{
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i)); file && file->Net())
            return true;
    return false;
}

void TFileContainer::FreeMissingFiles()
{
    for (int32_t i = ChildCount() - 1; i >= 0; --i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i));
            file && !FileExists(AddBackslash(file->IncludeFromDir()) + file->FileName()))
            delete file;
}

TCustomInstallFile* TFileContainer::FindFile(const std::string& Source) const
{
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i));
            file && SameText(AddBackslash(file->IncludeFromDir()) + file->FileName(), Source))
            return file;
    return nullptr;
}

void TFileContainer::Compress(TCompressOptions Options)
{
    if ((Options & coForceNetFilesLocal) && (Options & coForceFilesNet))
        throw IEFileContainer("Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress");
    const auto* parent = dynamic_cast<const TFileContainer*>(Container());
    const bool outermost = !parent || parent->BusyState() != 1;
    if (outermost)
        ArchivesOfTheRun().emplace();
    ScopeGuard endRun([outermost] {
        if (outermost)
            ArchivesOfTheRun().reset();
    });
    RunBusy(1, [this, Options] { CompressChildren(Options); });
}

void TFileContainer::Copy()
{
    RunBusy(3, [this] { CopyChildren(); });
}

void TFileContainer::RunBusy(int32_t State, const std::function<void()>& Work)
{
    busyState_ = State;
    try {
        ProcessSteps(State, Work);
    } catch (...) {
        EndBusyAfterFailure();
        throw;
    }
    busyState_ = 0;
    Broadcast(this, ncCloseCopyPages, nullptr);
}

void TFileContainer::EndBusyAfterFailure()
{
    busyState_ = 0;
    try {
        Broadcast(this, ncCloseCopyPages, nullptr);
    } catch (...) {
    }
}

void TFileContainer::ProcessSteps(int32_t State, const std::function<void()>& Work)
{
    if (OnBeforeProcess)
        OnBeforeProcess(this);
    if (!Include())
        return;
    if (Container())
        Container()->DoInformationEventControl(this, scBeforeProcess, this);
    // The outermost container of the run reads the whole subtree at once.
    const auto* parent = dynamic_cast<const TFileContainer*>(Container());
    if (!parent || parent->BusyState() != State)
        ReadSourceInfo();
    Work();
    if (OnAfterProcess)
        OnAfterProcess(this);
    if (Container())
        Container()->DoInformationEventControl(this, scAfterProcess, this);
}

void TFileContainer::CompressChildren(TCompressOptions Options)
{
    totalSize_ = IncludedSize((Options & coIncludeAll) != 0);
    runningTotal_ = 0;
    const std::string netArchive = NetArchivePath(Options);
    DeleteOldArchives(Options, netArchive);
    for (int32_t i = 0; i < ChildCount(); ++i) {
        auto* related = dynamic_cast<TFileRelated*>(Child(i));
        if (!related)
            continue;
        const TArchiveSettings saved(*related);
        try {
            PrepareChild(*related, Options, netArchive);
            if (auto* container = dynamic_cast<TFileContainer*>(related))
                container->Compress(Options);
            else if (auto* file = dynamic_cast<TCustomInstallFile*>(related))
                file->Compress();
        } catch (...) {
            saved.Restore();
            throw;
        }
        saved.Restore();
    }
}

void TFileContainer::CopyChildren()
{
    totalSize_ = IncludedSize();
    runningTotal_ = 0;
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i)))
            file->Copy();
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* container = dynamic_cast<TFileContainer*>(Child(i)))
            container->Copy();
}

std::string TFileContainer::NetArchivePath(TCompressOptions Options)
{
    if ((Options & coForceNetFilesLocal) && !FindNetLocation())
        return "";
    return NetArchiveOf(*this);
}

std::string TFileContainer::NetArchiveOf(const TFileRelated& Object)
{
    return AddBackslash(ExtractFileDir(ArchivePath())) + Object.RemoteFolder() + "\\" + Object.Name() + ".1";
}

void TFileContainer::DeleteOldArchives(TCompressOptions Options, const std::string& NetArchive)
{
    const std::string archive = ArchivePath();
    if (AddToArchive() == lzcOverwrite && !archive.empty())
        DeleteArchiveOf(Name(), ChangeFileExt(archive, ".1"));
    // The net archive holds this container's net files alone, so it is made
    // anew by every run, also when the container adds to a shared archive.
    const bool anyFiles = ChildCountOfKind(kInstallFileKind) > 0;
    if (!NetArchive.empty() && (HasNetFiles() || ((Options & coForceFilesNet) && anyFiles)))
        DeleteArchiveOf(Name(), NetArchive);
}

void TFileContainer::PrepareChild(TFileRelated& Child, TCompressOptions Options, const std::string& NetArchive)
{
    if (Options & coIncludeAll)
        Child.SetInclude(true);
    auto* file = dynamic_cast<TCustomInstallFile*>(&Child);
    const bool net = file && !(Options & coForceNetFilesLocal) && (Child.Net() || (Options & coForceFilesNet));
    if (net) {
        Child.SetArchiveFileType(nullptr);
        // A file of its own net archive gets that archive anew: adding to it
        // would keep the copies of earlier builds beside the new one.
        if (file->HasOwnNetArchive()) {
            Child.SetAddToArchive(lzcOverwrite);
            Child.SetArchiveFile(NetArchiveOf(Child));
        } else {
            Child.SetAddToArchive(lzcOnlyAdd);
            Child.SetArchiveFile(NetArchive);
        }
        file->SetNetFile(true);
        return;
    }
    TCustomPathSpecifier* type = Child.ArchiveFileType();
    if (Options & coOnlyAdd) {
        Child.SetAddToArchive(lzcOnlyAdd);
        Child.SetArchiveFileType(Specifier(TpsContainerArchiveFile::StaticClass()));
    } else if (dynamic_cast<TpsContainerArchiveFile*>(type)) {
        Child.SetAddToArchive(lzcOnlyAdd);
    } else if (dynamic_cast<TpsMainArchiveFile*>(type) && CurrentInstall()) {
        // The main archive is the install's, wherever the build puts it.
        Child.SetArchiveFileType(nullptr);
        Child.SetArchiveFile(CurrentInstall()->ArchivePath());
        Child.SetAddToArchive(lzcOnlyAdd);
    } else if (dynamic_cast<TpsInstallSource*>(type) && CurrentInstall()) {
        const std::string relative = Child.ArchiveFile();
        Child.SetArchiveFileType(nullptr);
        Child.SetArchiveFile(JoinPath(ExtractFileDir(CurrentInstall()->ArchivePath()), relative));
        Child.SetAddToArchive(lzcOverwrite);
    } else if ((Options & coContainerArchives) && !Child.ArchivePath().empty()) {
        const std::string path = Child.ArchivePath();
        Child.SetArchiveFileType(nullptr);
        Child.SetArchiveFile(JoinPath(ExtractFileDir(ArchivePath()), WithoutDrive(path)));
        Child.SetAddToArchive(lzcOverwrite);
    }
}

void TFileContainer::InstallContent()
{
    const auto* parent = dynamic_cast<const TFileContainer*>(Container());
    if (!parent || parent->BusyState() != 2)
        CleanedFolders().clear();
    busyState_ = 2;
    try {
        {
            const TScreenCursor hourGlass(crHourGlass);
            TakeRecordedLocalCopy();
            ReadArchiveInfo();
            Broadcast(this, ncSelectFileGroups, nullptr);
            if (Container())
                Container()->DoInformationEventControl(this, scBeforeProcess, this);
            totalSize_ = IncludedSize();
            runningTotal_ = 0;
            if (OnBeforeInstallObjects)
                OnBeforeInstallObjects(this);
            TInstallContainer::InstallContent();
            if (Container())
                Container()->DoInformationEventControl(this, scAfterProcess, this);
        }
        const bool aborted = MainArchive().Abort();
        Broadcast(this, ncCloseCopyPages, nullptr);
        if (OnAfterInstallObjects)
            OnAfterInstallObjects(this, aborted);
    } catch (...) {
        // An aborted or failed install leaves no copy page on the screen.
        EndBusyAfterFailure();
        throw;
    }
    busyState_ = 0;
}

void TFileContainer::DoInformationEventControl(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    if (busyState_ == 0)
        return;
    if (!Parameter && Code != scAfterProcess && Code != scBeforeProcess)
        throw CreateFmt<IEFileContainer>("%s got a nil PO parameter", {Name()});
    switch (Code) {
    case scReplacing: {
        TCustomInstallFile* file = FileOf(Parameter);
        if (OnReplacing)
            OnReplacing(file);
        Broadcast(this, ncReplacing, file);
        break;
    }
    case scStatus:
    case scStatusCompress:
    case scStatusCopy: HandleStatus(Parameter); break;
    case scNewDisk: HandleNewDisk(Parameter); break;
    case scSkipped:
    case scKept: HandleSkippedOrKept(Parameter); break;
    case scDataReceived: HandleDataReceived(Parameter); break;
    default: break;
    }
    if (Container())
        Container()->DoInformationEventControl(Sender, Code, Parameter);
}

void TFileContainer::ReportProgress(TCustomInstallFile* File, TFileStatusParameter& Status)
{
    Status.TotalBytesDone = static_cast<int32_t>(std::min<int64_t>(runningTotal_ + Status.BytesDone, INT32_MAX));
    Status.TotalPercentDone = PercentOfTotal(runningTotal_ + Status.BytesDone, totalSize_);
    if (OnStatus)
        OnStatus(File, Status.FilePercentDone, Status.TotalPercentDone);
    Broadcast(this, ncFileStatus, &Status);
}

void TFileContainer::HandleStatus(TObject* Parameter)
{
    auto [file, status] = PairOf<TFileStatusParameter>(Parameter);
    ReportProgress(file, *status);
    if (status->Status.Finished)
        runningTotal_ += status->Status.FileSize;
}

void TFileContainer::HandleNewDisk(TObject* Parameter)
{
    auto [file, disk] = PairOf<TDiskParameter>(Parameter);
    if (OnNewDisk) {
        OnNewDisk(file, disk->DiskNumber, disk->Path);
        file->SetTag(1);
    }
    Broadcast(this, ncNewDisk, Parameter);
}

void TFileContainer::HandleDataReceived(TObject* Parameter)
{
    auto* status = dynamic_cast<TDownloadStatusParameter*>(Parameter);
    if (!status)
        throw CreateFmt<IEFileContainer>("The PO object passed to %s is not a TDownloadStatusParameter object",
                                         {Name()});
    if (OnDataReceived)
        OnDataReceived(this, status->FileName, status->Bytes, status->TotalBytes, status->FileSize, nullptr);
    Broadcast(this, ncDownloadStatus, status);
}

void TFileContainer::HandleSkippedOrKept(TObject* Parameter)
{
    TCustomInstallFile* file = FileOf(Parameter);
    TFileStatusParameter status;
    status.BytesDone = file->ArchiveSize();
    status.FilePercentDone = 100;
    status.FileName = file->FileName();
    ReportProgress(file, status);
    runningTotal_ += file->ArchiveSize();
}

// TInstallFileGroup

TInstallFileGroup::TInstallFileGroup(TComponent* AOwner) : TFileContainer(AOwner)
{
    if (Container())
        groupName_ = "Group #" + IntToStr(Container()->ChildCountOfKind(kFileContainerKind));
}

const TMetaClass& TInstallFileGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFileGroup>("TInstallFileGroup", &TFileContainer::StaticClass())
            .String("GroupName", &TInstallFileGroup::GroupName, &TInstallFileGroup::SetGroupName)
            .Build();
    return Class;
}

// TCustomInstallFile

TCustomInstallFile::TCustomInstallFile(TComponent* AOwner) : TFileRelated(AOwner), uniqueId_(TakeLowestFreeId())
{
    InstallFiles().push_back(this);
    AttachAtDesignTime();
}

TCustomInstallFile::~TCustomInstallFile()
{
    TakenIds().reset(static_cast<size_t>(uniqueId_));
    Erase(InstallFiles(), this);
    Erase(RegistrationRetries(), this);
}

const TMetaClass& TCustomInstallFile::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomInstallFile>("TCustomInstallFile", &TFileRelated::StaticClass())
            .String("FileName", &TCustomInstallFile::FileName, &TCustomInstallFile::SetFileName)
            .String("IncludeFromDir", &TCustomInstallFile::IncludeFromDir, &TCustomInstallFile::SetIncludeFromDir)
            .String("DestName", &TCustomInstallFile::DestName, &TCustomInstallFile::SetDestName)
            .Enum("FileType", InstallFileTypeType(), &TCustomInstallFile::FileType, &TCustomInstallFile::SetFileType)
            .Default(iftNormal)
            .Enum("OverwriteMode", OverwriteTypeType(), &TCustomInstallFile::OverwriteMode,
                  &TCustomInstallFile::SetOverwriteMode)
            .Default(owAlways)
            .Boolean("ActiveX", &TCustomInstallFile::ActiveX, &TCustomInstallFile::SetActiveX)
            .Default(false)
            .Boolean("RegisterAsHelp", &TCustomInstallFile::RegisterAsHelp, &TCustomInstallFile::SetRegisterAsHelp)
            .Default(false)
            .Boolean("RunAfterInstall", &TCustomInstallFile::RunAfterInstall, &TCustomInstallFile::SetRunAfterInstall)
            .Default(false)
            .Boolean("UpdateDLLCounter", &TCustomInstallFile::UpdateDLLCounter, &TCustomInstallFile::SetUpdateDLLCounter)
            .Default(false)
            .Integer("UniqueID", &TCustomInstallFile::UniqueID, &TCustomInstallFile::SetUniqueID)
            .Event("OnBeforeInstall", &TCustomInstallFile::OnBeforeInstall)
            .Event("OnAfterInstall", &TCustomInstallFile::OnAfterInstall)
            .Event("OnReplacing", &TCustomInstallFile::OnReplacing)
            .Event("OnStatus", &TCustomInstallFile::OnStatus)
            .Event("OnNewDisk", &TCustomInstallFile::OnNewDisk)
            .Event("OnBeforeCompress", &TCustomInstallFile::OnBeforeCompress)
            .Event("OnAfterCompress", &TCustomInstallFile::OnAfterCompress)
            .Event("OnBeforeCopy", &TCustomInstallFile::OnBeforeCopy)
            .Event("OnAfterCopy", &TCustomInstallFile::OnAfterCopy)
            .Build();
    return Class;
}

bool TCustomInstallFile::Designed() const
{
    return !Loading() && ComponentState().Contains(csDesigning);
}

void TCustomInstallFile::SetContainer(TInstallContainer* Value)
{
    if (Designed() && Value != Container()) {
        if (Value && !dynamic_cast<TFileContainer*>(Value))
            throw CreateFmt<IECustomInstallFile>("The following TInstallFile component %s requires the Container "
                                                 "property to be a component descended from the TFileContainer "
                                                 "component",
                                                 {Name()});
        CheckUnique(Value, includeFromDir_, fileName_);
    }
    TFileRelated::SetContainer(Value);
}

void TCustomInstallFile::CheckUnique(TInstallContainer* Container, const std::string& Dir, const std::string& Name) const
{
    const auto* container = dynamic_cast<TFileContainer*>(Container);
    if (!container || Name.empty())
        return;
    const std::string source = AddBackslash(Dir) + Name;
    const TCustomInstallFile* found = container->FindFile(source);
    if (found && found != this)
        throw CreateFmt<IEfcDuplicateFile>("There is already a file with the name :%s", {source});
}

void TCustomInstallFile::CheckLibraryName(const std::string& Name, TInstallFileType Type) const
{
    if (Type != iftNormal && Name.size() > 12)
        throw CreateFmt<IECustomInstallFile>(
            "The following file :%s: is specified to be a Shared DLL file. To be installed on the user's system, "
            "shared DLLs must be loaded into the WININIT.INI. However, the WININIT.INI supports only old 8.3 "
            "character filenames",
            {Name});
}

void TCustomInstallFile::CheckDestName(const std::string& Value) const
{
    const bool onlyDots = Value.find_first_not_of(". ") == std::string::npos;
    const bool control = std::any_of(Value.begin(), Value.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (onlyDots || control || Value.find_first_of("\\/:") != std::string::npos)
        throw CreateFmt<IECustomInstallFile>("The file %s cannot be installed under the name \"%s\": a DestName is a "
                                             "file name alone, without a folder, a drive or control characters",
                                             {Name(), Value});
}

void TCustomInstallFile::SetFileName(const std::string& Value)
{
    const bool changed = Value != fileName_;
    const bool designed = changed && Designed();
    if (designed) {
        CheckUnique(Container(), includeFromDir_, Value);
        if (!Value.empty())
            CheckLibraryName(Value, fileType_);
    }
    if (!Loading() && !Value.empty() && changed)
        destName_ = Value;
    fileName_ = Value;
    if (designed)
        TakeSourceRules();
}

void TCustomInstallFile::SetIncludeFromDir(const std::string& Value)
{
    const bool designed = Value != includeFromDir_ && Designed();
    if (designed)
        CheckUnique(Container(), Value, fileName_);
    includeFromDir_ = Value;
    if (designed)
        TakeSourceRules();
}

void TCustomInstallFile::TakeSourceRules()
{
    const std::string extension = UpperCase(ExtractFileExt(fileName_));
    registerAsHelp_ = extension == ".HLP" || extension == ".CNT";
    const bool activeX = extension == ".OCX" || IsSelfRegistering(AddBackslash(includeFromDir_) + fileName_);
    const bool becameActiveX = activeX && !activeX_;
    activeX_ = activeX;
    if (becameActiveX)
        SetFileType(iftSystemWideDLL);
}

void TCustomInstallFile::SetDestName(const std::string& Value)
{
    if (!Value.empty())
        CheckDestName(Value);
    if (Designed())
        CheckLibraryName(Value, fileType_);
    destName_ = Value;
}

void TCustomInstallFile::SetDestDirType(TCustomPathSpecifier* Value)
{
    const bool changed = Value != DestDirType();
    TFileRelated::SetDestDirType(Value);
    const std::string extension = UpperCase(ExtractFileExt(fileName_));
    const bool program = extension == ".DLL" || extension == ".OCX" || extension == ".BLL" || extension == ".EXE";
    if (!changed || !program || !Designed())
        return;
    if (dynamic_cast<TpsWindow*>(Value) || dynamic_cast<TpsBDEDLL*>(Value))
        overwriteMode_ = owVersionDate;
    else if (dynamic_cast<TpsSystem*>(Value))
        SetFileType(iftSystemWideDLL);
}

void TCustomInstallFile::SetFileType(TInstallFileType Value)
{
    if (Value == fileType_ || !Designed()) {
        fileType_ = Value;
        return;
    }
    CheckLibraryName(destName_, Value);
    fileType_ = Value;
    if (Value != iftNormal)
        overwriteMode_ = owVersionDate;
    if (Value == iftVendorSharedDLL || Value == iftSystemWideDLL)
        updateDLLCounter_ = true;
    if (Value == iftApplicationSpecificDLL || Value == iftVendorSharedDLL) {
        SetDestDir("\\System");
        SetDestDirType(Specifier(Value == iftApplicationSpecificDLL ? TpsMainInstall::StaticClass()
                                                                    : TpsCommonFiles::StaticClass()));
    } else if (Value == iftSystemWideDLL) {
        SetDestDirType(Specifier(TpsSystem::StaticClass()));
    }
}

void TCustomInstallFile::SetUniqueID(int32_t Value)
{
    if (Value < 0 || Value >= kFileIdCount)
        throw CreateFmt<IECustomInstallFile>("%s has an invalid file id: %d", {Name(), Value});
    TakenIds().reset(static_cast<size_t>(uniqueId_));
    TakenIds().set(static_cast<size_t>(Value));
    uniqueId_ = Value;
}

std::string TCustomInstallFile::DestinationPath()
{
    return PathIn(DestinationDirectory());
}

std::string TCustomInstallFile::PathIn(const std::string& Folder) const
{
    return Folder + "\\" + destName_;
}

void TCustomInstallFile::TakeRemoteInfo(int32_t Size, TDateTime Date, const std::string& Version)
{
    size_ = Size;
    date_ = Date;
    version_ = Version;
}

void TCustomInstallFile::ClearBuildState()
{
    buildState_ = 0;
    netFile_ = false;
}

bool TCustomInstallFile::HasOwnNetArchive() const
{
    return NetLocation() || overwriteMode_ == owVersion || overwriteMode_ == owDate || overwriteMode_ == owVersionDate;
}

bool TCustomInstallFile::IsNetInstall() const
{
    const TCustomInstall* install = CurrentInstall();
    if (!install || install->DistributeType() == dtTraditional)
        return false;
    return Net() || install->DistributeType() == dtWeb;
}

TFileContainer& TCustomInstallFile::FileContainer() const
{
    auto* container = dynamic_cast<TFileContainer*>(Container());
    if (!container)
        throw CreateFmt<IECustomInstallFile>("%s cannot perform ReadInfoFromArchive because either no container is "
                                             "assigned or the container is not TFileContainer",
                                             {Name()});
    return *container;
}

std::string TCustomInstallFile::InfoArchivePath()
{
    const TCustomInstall* install = CurrentInstall();
    const TDistributeType type = install ? install->DistributeType() : dtTraditionalNet;
    if (type == dtTraditional || (type == dtTraditionalNet && !Net()))
        return ArchivePath();
    if (HasOwnNetArchive())
        return HasLocalCopy() ? LocalArchivePath() : std::string();
    const TFileContainer& container = FileContainer();
    return container.HasLocalCopy() ? container.LocalArchivePath() : std::string();
}

std::string TCustomInstallFile::InstallArchivePath()
{
    if (HasLocalCopy())
        return LocalArchivePath();
    if (!IsNetInstall())
        return ArchivePath();
    if (HasOwnNetArchive()) {
        Download();
        return LocalArchivePath();
    }
    TFileContainer& container = FileContainer();
    container.Download();
    return container.LocalArchivePath();
}

void TCustomInstallFile::ReadInfoFromSource()
{
    const std::string source = AddBackslash(includeFromDir_) + fileName_;
    TFileHeader header;
    try {
        header.SetFromFile(source);
    } catch (const Exception&) {
        throw CreateFmt<IECustomInstallFile>(
            "Could not open or find the following file when trying to read the Size, Date, and Version :%s", {source});
    }
    size_ = header.Record.FileSize;
    date_ = header.Record.FileDate;
    version_ = header.Record.FileVersion.substr(0, 20);
}

THrvcCompress& TCustomInstallFile::ArchiveFor(const std::string& Path, std::unique_ptr<THrvcCompress>& Own)
{
    TCustomInstall* install = CurrentInstall();
    if (install && SameText(Path, install->ArchivePath()))
        return MainArchive();
    Own = std::make_unique<THrvcCompress>(nullptr);
    return *Own;
}

void TCustomInstallFile::WithHooks(THrvcCompress& Archive, const std::function<void()>& Operation)
{
    Archive.OnAborted = [](TObject*) { throw EAIUserAbort(); };
    Archive.OnNewDisk = [this, &Archive](THrvcCompress*, int32_t Disk, std::string& Path) {
        NewDiskFromArchive(Archive, Disk, Path);
    };
    Archive.OnStatus = [this](THrvcCompress*, const TlzhFileStats& Stats) { StatusFromArchive(Stats); };
    ScopeGuard unhook([&Archive] {
        Archive.OnAborted = nullptr;
        Archive.OnNewDisk = nullptr;
        Archive.OnStatus = nullptr;
    });
    Operation();
}

void TCustomInstallFile::Compress()
{
    RunOperation(
        1, scBeforeCompress, OnBeforeCompress, [this] { CompressSource(); }, OnAfterCompress, scAfterCompress);
}

void TCustomInstallFile::Copy()
{
    RunOperation(
        3, scBeforeCopy, OnBeforeCopy, [this] { CopySource(); }, OnAfterCopy, scAfterCopy);
}

void TCustomInstallFile::RunOperation(int32_t State, int32_t BeforeCode, const TInstallFileNotifyEvent& Before,
                                      const std::function<void()>& Work, const TInstallFileNotifyEvent& After,
                                      int32_t AfterCode)
{
    state_ = State;
    try {
        PassUp(BeforeCode, this);
        if (Before)
            Before(this);
        if (Include()) {
            Work();
            if (After)
                After(this);
            PassUp(AfterCode, this);
        }
    } catch (const EAbort&) {
    } catch (...) {
        state_ = 0;
        throw;
    }
    state_ = 0;
    Broadcast(this, ncCloseCopyPages, nullptr);
}

void TCustomInstallFile::CompressSource()
{
    const std::string path = ArchivePath();
    if (path.empty())
        throw CreateFmt<IECustomInstallFile>(BlankArchiveText(), {Name()});
    std::unique_ptr<THrvcCompress> own;
    THrvcCompress& archive = ArchiveFor(path, own);
    archive.SetCompressedFile(path);
    TStringList lines;
    lines.Add(AddBackslash(includeFromDir_) + fileName_);
    archive.SetFilesToProcess(&lines);
    const bool append = BegunInThisRun(path) || AddToArchive() == lzcOnlyAdd;
    WithHooks(archive, [&] { archive.Compress(append, uniqueId_); });
    buildState_ = 2;
    compressedInto_ = path;
}

void TCustomInstallFile::CopySource()
{
    const std::string folder = DestinationDirectory();
    if (folder.empty())
        throw CreateFmt<IECustomInstallFile>(BlankDestinationText(), {Name()});
    ForceDirectories(folder);
    THrvcCompress archive(nullptr);
    archive.SetOverwrite(overwriteMode_);
    WithHooks(archive, [&] { archive.CopyFile(AddBackslash(includeFromDir_) + fileName_, DestinationPath()); });
    MakeRunnableIfProgram(destName_, DestinationPath());
}

void TCustomInstallFile::ReadInfoFromArchive(THrvcCompress& Archive)
{
    const int32_t index = Archive.IndexOfId(uniqueId_);
    if (index < 0)
        return;
    const TFileHeaderRecord header = Archive.GetFileStats(index).Header;
    size_ = header.FileSize;
    compressedSize_ = header.CompressedSize;
    date_ = header.FileDate;
    version_ = header.FileVersion.substr(0, 20);
}

void TCustomInstallFile::PassUp(int32_t Code, TObject* Parameter)
{
    if (Container())
        Container()->DoInformationEventControl(this, Code, Parameter);
}

void TCustomInstallFile::InstallContent()
{
    replacedAtReboot_ = false;
    written_ = counted_ = false;
    extractName_.clear();
    try {
        PassUp(scBeforeInstall, this);
        if (OnBeforeInstall)
            OnBeforeInstall(this);
    } catch (const EAbort&) {
        PassUp(scSkipped, this);
        return;
    }
    // The destination is resolved once for the whole step (each resolving
    // walks the path specifiers up to the machine's folders): the file is
    // checked, written and logged at the same place.
    const std::string folder = DestinationDirectory();
    if (folder.empty())
        throw CreateFmt<IECustomInstallFile>(BlankDestinationText(), {Name()});
    CheckDestName(destName_);
    RemoveLeftoversOnce(folder);
    installedPath_ = PathIn(folder);
    bool install = ShouldInstall(installedPath_);
    if (install) {
        try {
            ReplaceIfInUse(installedPath_);
        } catch (const EAbort&) {
            install = false;
        }
    }
    if (install) {
        LogInstalledFile();
        Extract(folder);
        written_ = true;
    } else {
        PassUp(scKept, this);
    }
    AfterInstall();
    if (install)
        Broadcast(this, ncCloseCopyPages, nullptr);
}

bool TCustomInstallFile::ShouldInstall(const std::string& Path)
{
    if (overwriteMode_ == owAlways)
        return true;
    if (!FileExists(Path))
        return true;
    if (overwriteMode_ == owNever)
        return false;
    const TFileComparison comparison = TVersionResource::IsFileNewer(version_, Path, overwriteMode_, date_);
    return comparison == fcReplace || (comparison == fcUndecided && overwriteMode_ != owVersion);
}

void TCustomInstallFile::ReplaceIfInUse(const std::string& Path)
{
    if (OnReplacing)
        OnReplacing(this);
    Broadcast(this, ncReplacing, this);
    PassUp(scReplacing, this);
    // The new file replaces the old one in one step once it is whole
    // (Extract); only a file in use waits for the restart.
    if (!FileExists(Path) || !FileInUse(Path))
        return;
    replacedAtReboot_ = true;
    const std::string folder = ExtractFilePath(Path);
    for (int32_t n = 1;; ++n) {
        const std::string candidate = ChangeFileExt(destName_, "." + IntToStr(n));
        if (!FileExists(folder + candidate)) {
            extractName_ = candidate;
            break;
        }
    }
    const std::string oldShort = GetShortPath(Path);
    QueueReplacement(oldShort, ExtractFilePath(oldShort) + extractName_);
}

void TCustomInstallFile::QueueReplacement(const std::string& OldPath, const std::string& NewPath)
{
    TCustomInstall* install = CurrentInstall();
    if (install)
        install->SetReboot(true);
    if (GetWindowsKind() == wkWindows95) {
        WritePrivateProfileStringA("Rename", OldPath.c_str(), NewPath.c_str(), "WININIT.INI");
        return;
    }
    // Without REPLACE_EXISTING the move at boot would fail on the old file.
    if (MoveFileExA(NewPath.c_str(), OldPath.c_str(), MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) ||
        !install)
        return;
    install->QueueBatchReplacement(OldPath, NewPath, Name());
}

void TCustomInstallFile::Extract(const std::string& Folder)
{
    ForceInstallDirectories(Folder);
    if (ArchivePath().empty() && !HasLocalCopy())
        throw CreateFmt<IECustomInstallFile>(BlankArchiveText(), {Name()});
    const std::string archivePath = InstallArchivePath();
    std::unique_ptr<THrvcCompress> own;
    THrvcCompress& archive = ArchiveFor(archivePath, own);
    archive.SetCompressedFile(archivePath);
    archive.SetExtractDirectory(Folder);
    archive.SetDestFileName(ExtractName());
    // The overwrite rule was applied above; the archive writes what it is given.
    archive.SetOverwrite(owAlways);
    TStringList lines;
    lines.Add(AddBackslash(includeFromDir_) + fileName_);
    archive.SetFilesToProcess(&lines);
    state_ = 2;
    {
        ScopeGuard idle([this] { state_ = 0; });
        WithHooks(archive, [&archive] { archive.Extract(); });
    }
    MakeRunnableIfProgram(destName_, AddBackslash(Folder) + ExtractName());
    if (own && own->Abort())
        MainArchive().SetAbort(true);
}

void TCustomInstallFile::AfterInstall()
{
    PostInstall();
    if (OnAfterInstall)
        OnAfterInstall(this);
    PassUp(scAfterInstall, this);
    TInstallContainer::InstallContent();
}

void TCustomInstallFile::StatusFromArchive(const TlzhFileStats& Stats)
{
    TFileStatusParameter status;
    status.BytesDone = Stats.Done;
    status.FilePercentDone = Stats.Percent;
    status.FileName = fileName_;
    status.Status = Stats;
    status.TotalBytesDone = Stats.TotalDone;
    status.TotalPercentDone = Stats.TotalPercent;
    TList pair;
    pair.Add(this);
    pair.Add(&status);
    if (OnStatus)
        OnStatus(this, Stats.Percent, Stats.TotalPercent);
    Broadcast(this, ncFileStatus, &status);
    PassUp(state_ == 1 ? scStatusCompress : state_ == 3 ? scStatusCopy : scStatus, &pair);
}

void TCustomInstallFile::NewDiskFromArchive(THrvcCompress& Archive, int32_t DiskNumber, std::string& Path)
{
    SetTag(0);
    TDiskParameter disk;
    disk.DiskNumber = DiskNumber;
    disk.Path = RemoveBackslash(ExtractFilePath(ArchivePath()));
    TList pair;
    pair.Add(this);
    pair.Add(&disk);
    if (OnNewDisk)
        OnNewDisk(this, DiskNumber, disk.Path);
    Broadcast(this, ncNewDisk, &pair);
    PassUp(scNewDisk, &pair);
    // Nobody asked the user (no handler here or in a container): ask now.
    if (!OnNewDisk && Tag() == 0 &&
        MessageDlg(Format(TranslateText("Please insert disk #%d"), {DiskNumber}), mtInformation,
                   MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0) != mrOk)
        Archive.SetAbort(true);
    Path = RemoveBackslash(disk.Path);
}

void TCustomInstallFile::PostInstall()
{
    if (registerAsHelp_)
        RegisterHelp();
    if (updateDLLCounter_ || IsInSystemFiles(DestinationPath()))
        CountSharedDLL();
    TCustomInstall* install = CurrentInstall();
    if (replacedAtReboot_ && install) {
        // The continuation registers the file where this run put it, which
        // the form's folder need not be.
        RegWriteString(kHKLM, CurrentRunKey() + "\\" + Name(), kReplacedPathValue, installedPath_);
        install->AddUnfinished(Name(), 0);
        return;
    }
    if (!activeX_)
        return;
    try {
        RegisterActiveX();
    } catch (const Exception&) {
        if (!install || !install->DeferRegistration())
            throw;
        RegistrationRetries().push_back(this);
    }
}

void TCustomInstallFile::RegisterHelp()
{
    if (const std::string key = ProductLogKey(); !key.empty())
        LogMissingKeys(key, kHelpKey);
    RegWriteString(kHKLM, kHelpKey, UpperCase(destName_), DestinationDirectory());
}

// The product counts a file once, however often it is installed again; the
// count and the product's note of it are stored in one commit.
void TCustomInstallFile::CountSharedDLL()
{
    const std::string key = ProductLogKey();
    if (!key.empty()) {
        LogMissingKeys(key, kSharedDLLsKey);
        if (LogHolds(SharedLogKey(key), DestinationPath())) {
            counted_ = true;
            return;
        }
    }
    InOneRegistryCommit([&] {
        RaiseSharedCount();
        if (!key.empty())
            WriteLogEntry(SharedLogKey(key), DestinationPath());
    });
    counted_ = true;
}

void TCustomInstallFile::RaiseSharedCount()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kSharedDLLsKey, true))
        throw CreateFmt<IECustomInstallFile>(
            "Could not open the key SharedDLLs key in the registry. File component %s. GetLastError return: %d",
            {Name(), static_cast<int32_t>(GetLastError())});
    // One value per file, named by its short path; a missing one counts 0.
    const std::string name = GetShortPath(DestinationPath());
    try {
        const int32_t count = registry.ValueExists(name) ? registry.ReadInteger(name) : 0;
        registry.WriteInteger(name, count + 1);
    } catch (const Exception&) {
        throw CreateFmt<IECustomInstallFile>("Cannot update the DLL count for the following file :%s:",
                                             {DestinationPath()});
    }
}

void TCustomInstallFile::RegisterActiveX()
{
    RegisterActiveXAt(installedPath_.empty() ? DestinationPath() : installedPath_);
}

void TCustomInstallFile::RegisterActiveXAt(const std::string& Path)
{
    if (!FileExists(Path))
        throw CreateFmt<IECustomInstallFile>(BlankDestinationText(), {Name()});
    if (SameText(ExtractFileExt(Path), ".EXE"))
        RegisterExe(Path);
    else
        RegisterLibrary(Path);
}

void TCustomInstallFile::RegisterExe(const std::string& Path)
{
    // Quoted: a folder such as "Program Files" must not split the program's name.
    const std::string command = "\"" + Path + "\" /REGSERVER";
    const std::string previous = GetCurrentDir();
    SetCurrentDir(ExtractFileDir(Path));
    const UINT result = WinExec(command.c_str(), SW_HIDE);
    SetCurrentDir(previous);
    if (result < 32)
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the WinExec(%s,SW_HIDE) function returned a value "
            "< 32. The file component is %s. The following value is the value of the GetLastError function: %d",
            {Path, command, Name(), static_cast<int32_t>(GetLastError())});
}

void TCustomInstallFile::RegisterLibrary(const std::string& path)
{
    const std::string previous = GetCurrentDir();
    SetCurrentDir(ExtractFileDir(path));
    const HMODULE library = LoadLibraryA(path.c_str());
    if (!library) {
        SetCurrentDir(previous);
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the LoadLibrary(%s) procedure returned a value of "
            "0. The file component is %s. The following value is the value of the GetLastError function: %d",
            {path, path, Name(), static_cast<int32_t>(GetLastError())});
    }
    const auto registerServer = reinterpret_cast<int32_t (*)()>(GetProcAddress(library, "DllRegisterServer"));
    const int32_t result = registerServer ? registerServer() : 0;
    const DWORD error = GetLastError();
    FreeLibrary(library);
    SetCurrentDir(previous);
    if (!registerServer)
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the DllRegisterServer function could not be found. "
            "The file component is %s. The following value is the value of the GetLastError function: %d",
            {path, Name(), static_cast<int32_t>(error)});
    if (result != 0)
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the DllRegisterServer function returned a value of "
            "%d. The file component is %s",
            {path, result, Name()});
}

void TCustomInstallFile::ContinueAfterReboot()
{
    if (!activeX_)
        return;
    const std::string recorded = CurrentRunKey().empty()
        ? std::string()
        : RegReadString(kHKLM, CurrentRunKey() + "\\" + Name(), kReplacedPathValue, "");
    RegisterActiveXAt(recorded.empty() ? DestinationPath() : recorded);
}

void TCustomInstallFile::WriteUninstallLog(const std::string& Key)
{
    // Only what this run wrote (or counted) is the uninstaller's to remove;
    // a written file was logged before it was put in place.
    if (counted_ && !written_)
        AppendUninstallLogEntry(Key);
}

// Logged before the file is put in place, so that no kill leaves a file of
// the product that its uninstaller does not know.
void TCustomInstallFile::LogInstalledFile()
{
    if (const std::string key = ProductLogKey(); !key.empty())
        AppendUninstallLogEntry(key);
}

void TCustomInstallFile::AppendUninstallLogEntry(const std::string& Key)
{
    if (activeX_) {
        const bool server = SameText(ExtractFileExt(destName_), ".EXE");
        AppendLogEntry(Key + "\\ActiveX", installedPath_ + ";" + (server ? "1" : "0"));
        return;
    }
    if (!AppendFilesLogEntry(Key, installedPath_))
        throw CreateFmt<IECustomInstallFile>("Cannot write the uninstall log entry of %s", {installedPath_});
}

const TMetaClass& TInstallFile::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFile>("TInstallFile", &TCustomInstallFile::StaticClass()).Build();
    return Class;
}
