/*
 * Walks a tree of file components and nested file containers to size, compress, copy and install
 * them, and relays their status codes upward. Compress, Copy and InstallContent set busyState_ (1,
 * 3 and 2) for the length of the run, and a nested container compares its parent's state with its
 * own to tell whether it is the outermost one that begins the run and reads the source info.
 * Before compressing, each child's archive settings are rewritten for the build and put back
 * afterwards. Installing logs files in the uninstall log ahead of making them, in blocks, and
 * takes back the entries the run did not write.
 */
#include "installer/engine/cmp_TFileContainer.h"

#include "installer/engine/FileTreeRun.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/controls/Control.h"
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
#include <cmath>
#include <span>

namespace {

// The most files logged ahead in one registry commit, and so the most
// entries a kill can leave in the uninstall log for files not yet made.
constexpr size_t kFilesLoggedAhead = 128;

// Turns a status parameter into the file it names; IEFileContainer when the object is not a file.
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
    // The parameter must be a TList whose item 0 is a file and item 1 a P; any items past the
    // second are ignored.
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

// Rounded to the nearest whole percent, and 0 for an empty or negative total; for example Done 2
// of Total 3 gives 66.67, so 67.
int32_t PercentOfTotal(int64_t Done, int64_t Total)
{
    if (Total <= 0)
        return 0;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(Done) / static_cast<double>(Total) * 100.0));
}

// Folder + "\" + Path, with one backslash between them.
std::string JoinPath(const std::string& Folder, const std::string& Path)
{
    // Leading backslashes of Path are dropped so that only AddBackslash's separator stays:
    // "C:\Out" and "\\sub\a.1" give "C:\Out\sub\a.1". A Path of backslashes alone gives just the
    // folder and its backslash.
    const size_t start = Path.find_first_not_of('\\');
    return AddBackslash(Folder) + (start == std::string::npos ? std::string() : Path.substr(start));
}

// Path without its drive ("C:").
std::string WithoutDrive(const std::string& Path)
{
    // Only a colon in the second place counts as a drive: "D:\x\a.1" gives "\x\a.1", while a
    // relative path comes back unchanged.
    return Path.size() >= 2 && Path[1] == ':' ? Path.substr(2) : Path;
}

void DeleteArchiveOf(const std::string& Owner, const std::string& Archive)
{
    // An archive begun earlier in this run is left in place, so what the run already wrote into it
    // stays.
    if (BegunInThisRun(Archive))
        return;
    // A missing archive is not an error; one that exists but cannot be deleted stops the build.
    if (FileExists(Archive) && !DeleteFileA(Archive.c_str()))
        throw CreateFmt<IEFileContainer>("%s cannot delete the archive file %s", {Owner, Archive});
}

} // namespace

// TArchiveSettings

TArchiveSettings::TArchiveSettings(TFileRelated& AObject)
    : Object(AObject), AddToArchive(AObject.AddToArchive()), ArchiveFile(AObject.ArchiveFile()),
      ArchiveFileType(AObject.ArchiveFileType()), Include(AObject.Include())
{
}

// Puts back the four settings taken when the object was constructed, undoing what PrepareChild
// changed for one compress.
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
    // Only children of the install file kind are freed here.
    FreeChildrenOfKind(kInstallFileKind);
}

const TMetaClass& TFileContainer::StaticClass()
{
    // Builds the class's metadata once, on TFileRelated's; the two booleans default to true.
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

// With All false, an excluded child is skipped at every level, so an excluded nested container
// leaves out its whole subtree.
int64_t TFileContainer::IncludedSize(bool All) const
{
    return SumOfFiles(All, &TCustomInstallFile::ArchiveSize);
}

int64_t TFileContainer::IncludedCompressedSize(bool All) const
{
    return SumOfFiles(All, &TCustomInstallFile::CompressedSize);
}

// The sum is kept in 64 bits, so several 32-bit file sizes near 2 GB each cannot overflow the
// total.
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

// A file whose info archive is the install's main archive reads through the shared main archive
// object; any other archive gets a temporary object for that one file.
void TFileContainer::ReadArchiveInfo()
{
    for (int32_t i = 0; i < ChildCount(); ++i) {
        TInstallContainer* child = Child(i);
        if (auto* file = dynamic_cast<TCustomInstallFile*>(child)) {
            const std::string path = file->InfoArchivePath();
            // An empty path means there is no archive yet (a net file not downloaded), so the file
            // is skipped.
            if (path.empty())
                continue;
            // Case-insensitive; without a current install the comparison is with an empty string,
            // which cannot match since empty paths were already skipped.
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

// Looks only at direct children; net files inside nested containers do not count.
bool TFileContainer::HasNetFiles() const
{
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i)); file && file->Net())
            return true;
    return false;
}

void TFileContainer::FreeMissingFiles()
{
    // Walks from the end, so that if deleting a file removes it from the children the indexes
    // still to visit stay valid.
    for (int32_t i = ChildCount() - 1; i >= 0; --i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i));
            file && !FileExists(AddBackslash(file->IncludeFromDir()) + file->FileName()))
            delete file;
}

// The full source path (folder plus name) is matched case-insensitively among direct children;
// nullptr when none matches.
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
    // One option keeps net files local and the other makes every file net, so together they
    // contradict each other.
    if ((Options & coForceNetFilesLocal) && (Options & coForceFilesNet))
        throw IEFileContainer("Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress");
    const auto* parent = dynamic_cast<const TFileContainer*>(Container());
    // Only the outermost container begins and ends the compress run, so nested Compress calls
    // share one run; the guard ends it also when compressing throws.
    const bool outermost = !parent || parent->BusyState() != 1;
    if (outermost)
        BeginCompressRun();
    ScopeGuard endRun([outermost] {
        if (outermost)
            EndCompressRun();
    });
    RunBusy(1, [this, Options] { CompressChildren(Options); });
}

void TFileContainer::Copy()
{
    RunBusy(3, [this] { CopyChildren(); });
}

// EndBusy runs on every way out, an exception included, so the state goes back to 0 and the copy
// pages close.
void TFileContainer::RunBusy(int32_t State, const std::function<void()>& Work)
{
    busyState_ = State;
    ScopeGuard endBusy([this] { EndBusy(); });
    ProcessSteps(State, Work);
}

void TFileContainer::EndBusy()
{
    busyState_ = 0;
    Broadcast(this, ncCloseCopyPages, nullptr);
}

void TFileContainer::ProcessSteps(int32_t State, const std::function<void()>& Work)
{
    if (OnBeforeProcess)
        OnBeforeProcess(this);
    // An excluded container has already fired OnBeforeProcess but does nothing more: no work and
    // no after events.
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
    // The total sets the scale of the progress percentages; coIncludeAll counts excluded files
    // too, since PrepareChild will include them.
    totalSize_ = IncludedSize((Options & coIncludeAll) != 0);
    runningTotal_ = 0;
    // The container's net archive path is worked out once and shared by every net file that has no
    // archive of its own.
    const std::string netArchive = NetArchivePath(Options);
    DeleteOldArchives(Options, netArchive);
    for (int32_t i = 0; i < ChildCount(); ++i) {
        auto* related = dynamic_cast<TFileRelated*>(Child(i));
        if (!related)
            continue;
        const TArchiveSettings saved(*related);
        // Each child's settings are restored at the end of its own iteration, whether its compress
        // succeeded or threw.
        ScopeGuard restore([&saved] { saved.Restore(); });
        PrepareChild(*related, Options, netArchive);
        if (auto* container = dynamic_cast<TFileContainer*>(related))
            container->Compress(Options);
        else if (auto* file = dynamic_cast<TCustomInstallFile*>(related))
            file->Compress();
    }
}

void TFileContainer::CopyChildren()
{
    totalSize_ = IncludedSize();
    runningTotal_ = 0;
    // Files of this container are copied first, then each nested container copies its own subtree.
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(Child(i)))
            file->Copy();
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* container = dynamic_cast<TFileContainer*>(Child(i)))
            container->Copy();
}

std::string TFileContainer::NetArchivePath(TCompressOptions Options)
{
    // Without a net location while net files are kept local, there is no net archive, so none is
    // deleted.
    if ((Options & coForceNetFilesLocal) && !FindNetLocation())
        return "";
    return NetArchiveOf(*this);
}

std::string TFileContainer::NetArchiveOf(const TFileRelated& Object)
{
    // With ArchivePath "C:\Build\Setup.1", RemoteFolder "net" and Name "Docs" this gives
    // "C:\Build\net\Docs.1".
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
    // The net archive is deleted when a direct child is a net file, or when every file is forced
    // net and the container has files.
    if (!NetArchive.empty() && (HasNetFiles() || ((Options & coForceFilesNet) && anyFiles)))
        DeleteArchiveOf(Name(), NetArchive);
}

void TFileContainer::PrepareChild(TFileRelated& Child, TCompressOptions Options, const std::string& NetArchive)
{
    // coIncludeAll includes every child for the build; the settings guard in CompressChildren
    // undoes it afterwards.
    if (Options & coIncludeAll)
        Child.SetInclude(true);
    auto* file = dynamic_cast<TCustomInstallFile*>(&Child);
    // Only files can be net; coForceNetFilesLocal wins over the file's own Net flag.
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
    // The cases below are checked in order, and the first that matches decides; when none matches
    // the child keeps its own settings.
    TCustomPathSpecifier* type = Child.ArchiveFileType();
    if (Options & coOnlyAdd) {
        Child.SetAddToArchive(lzcOnlyAdd);
        Child.SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
    } else if (dynamic_cast<TpsContainerArchiveFile*>(type)) {
        Child.SetAddToArchive(lzcOnlyAdd);
    } else if (dynamic_cast<TpsMainArchiveFile*>(type) && CurrentInstall()) {
        // The main archive is the install's, wherever the build puts it.
        Child.SetArchiveFileType(nullptr);
        Child.SetArchiveFile(CurrentInstall()->ArchivePath());
        Child.SetAddToArchive(lzcOnlyAdd);
    } else if (dynamic_cast<TpsInstallSource*>(type) && CurrentInstall()) {
        // The child's ArchiveFile is taken as relative to the install archive's folder:
        // "\disk2\a.1" with "C:\Build\Setup.1" gives "C:\Build\disk2\a.1".
        const std::string relative = Child.ArchiveFile();
        Child.SetArchiveFileType(nullptr);
        Child.SetArchiveFile(JoinPath(ExtractFileDir(CurrentInstall()->ArchivePath()), relative));
        Child.SetAddToArchive(lzcOverwrite);
    } else if ((Options & coContainerArchives) && !Child.ArchivePath().empty()) {
        const std::string path = Child.ArchivePath();
        Child.SetArchiveFileType(nullptr);
        // The child's archive path loses its drive and is placed under this container's archive
        // folder: "D:\x\a.1" under "C:\Build" gives "C:\Build\x\a.1".
        Child.SetArchiveFile(JoinPath(ExtractFileDir(ArchivePath()), WithoutDrive(path)));
        Child.SetAddToArchive(lzcOverwrite);
    }
}

void TFileContainer::InstallContent()
{
    const auto* parent = dynamic_cast<const TFileContainer*>(Container());
    // Only the outermost container of an install begins the install run; nested ones join it.
    if (!parent || parent->BusyState() != 2)
        BeginInstallRun();
    busyState_ = 2;
    // An aborted or failed install leaves no copy page on the screen.
    DismissableScopeGuard endAfterFailure([this] { EndBusy(); });
    {
        const THostCursor hourGlass(CurrentInstallHost(), crHourGlass);
        TakeRecordedLocalCopy();
        ReadArchiveInfo();
        Broadcast(this, ncSelectFileGroups, nullptr);
        if (Container())
            Container()->DoInformationEventControl(this, scBeforeProcess, this);
        totalSize_ = IncludedSize();
        runningTotal_ = 0;
        if (OnBeforeInstallObjects)
            OnBeforeInstallObjects(this);
        InstallChildren();
        if (Container())
            Container()->DoInformationEventControl(this, scAfterProcess, this);
    }
    // The abort flag is read from the main archive after the children ran and is passed to
    // OnAfterInstallObjects.
    const bool aborted = MainArchive().Abort();
    Broadcast(this, ncCloseCopyPages, nullptr);
    if (OnAfterInstallObjects)
        OnAfterInstallObjects(this, aborted);
    // On the normal path the pages were already closed, so the guard is dismissed and EndBusy does
    // not run a second time.
    endAfterFailure.Dismiss();
    busyState_ = 0;
}

void TFileContainer::InstallChildren()
{
    SetInstalled(true);
    std::vector<TInstallContainer*> children;
    // The children are copied into a list first so that the blocks are fixed before any child
    // runs.
    for (int32_t i = 0; i < ChildCount(); ++i)
        children.push_back(Child(i));
    const std::span<TInstallContainer* const> all(children);
    // Blocks of kFilesLoggedAhead children: 300 children run as 128, 128 and then 44.
    for (size_t first = 0; first < all.size(); first += kFilesLoggedAhead)
        InstallLoggedAhead(all.subspan(first, std::min(kFilesLoggedAhead, all.size() - first)));
}

// A file is logged before it is made: the block's files that are foreseen
// to install are logged in one commit before the first of them runs (a file
// the foresight missed logs itself), and the entries of those the run did
// not put in the log after all, or put in under another entry, are taken
// back when the block has run.
void TFileContainer::InstallLoggedAhead(std::span<TInstallContainer* const> Block)
{
    // The product's key is looked up only when a file first needs it, so a block with no file
    // taking part does no lookup.
    std::optional<std::string> key; // the product's, looked up for the first file
    std::vector<TCustomInstallFile*> files;
    std::vector<TLogEntry> entries;
    for (TInstallContainer* child : Block)
        if (auto* file = dynamic_cast<TCustomInstallFile*>(child); file && file->TakesPartInRun())
            if (std::optional<TLogEntry> entry = file->ForeseeInstall(key ? *key : key.emplace(ProductLogKey()))) {
                files.push_back(file);
                entries.push_back(std::move(*entry));
            }
    // logged is indexed like entries; only entries this commit actually wrote can be taken back.
    const std::vector<bool> logged = LogAhead(entries);
    // Evaluated after the block has run, so that Logged sees what each file really wrote.
    const auto notLogged = [&] {
        std::vector<TLogEntry> back;
        for (size_t i = 0; i < files.size(); ++i)
            if (logged[i] && !files[i]->Logged(entries[i]))
                back.push_back(entries[i]);
        return back;
    };
    try {
        // Every child taking part runs, nested containers and files the foresight missed among
        // them, not only the foreseen files.
        for (TInstallContainer* child : Block)
            if (child->TakesPartInRun())
                child->Run();
    } catch (...) {
        try {
            TakeBackLogEntries(notLogged());
        } catch (const Exception&) {
            // The failure that ended the run is the one to report.
        }
        // The run's own exception is rethrown after the take-back was tried.
        throw;
    }
    TakeBackLogEntries(notLogged());
}

void TFileContainer::DoInformationEventControl(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    // A container that is not busy ignores the code and does not pass it up either, so the chain
    // stops there.
    if (busyState_ == 0)
        return;
    // Only the before- and after-process codes may come without a parameter.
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
    // The byte count is capped at INT32_MAX, while the percentage uses the full 64-bit sums: 3000
    // done before, 1000 in this file, 8000 in all gives 50.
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
    // A finished file adds its size to the running total, so the next file's progress starts after
    // it.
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
    // The download status comes as the parameter itself, not as a [file, parameter] list.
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
    // A skipped or kept file is reported as complete at 100 percent and counted in the running
    // total, so the overall percentage still reaches the end.
    TCustomInstallFile* file = FileOf(Parameter);
    TFileStatusParameter status;
    status.BytesDone = file->ArchiveSize();
    status.FilePercentDone = 100;
    status.FileName = file->FileName();
    ReportProgress(file, status);
    runningTotal_ += file->ArchiveSize();
}
