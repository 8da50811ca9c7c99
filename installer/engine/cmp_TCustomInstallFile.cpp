/*
 * Manages one file of an installer, from its design-time settings through building and installing.
 * At design time the setters check a file's source, destination name and type, and derive
 * overwrite, type, folder and registration defaults from them. At build time the file is
 * compressed into an archive or copied directly. At install time the overwrite rule decides
 * whether the file is written; the destination is logged in the product's uninstall log before it
 * is extracted, and a file in use waits for the restart under a numbered name. Help registration,
 * shared counts and ActiveX registration follow. Ids come from a process-wide bitset, and each
 * live component is in InstallFiles from construction to destruction; archive callbacks are hooked
 * only while one operation runs, and state_ tells status events which operation that is.
 */
#include "installer/engine/cmp_TCustomInstallFile.h"

#include "installer/engine/FileTreeRun.h"
#include "installer/engine/HrvcReplacementFile.h"
#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TFileContainer.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/cmp_TVersion.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Registry.h"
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
#include <cstdio>
#include <cstring>

namespace {

// Root-key argument of the routines_Registry calls used for the help value and the run key's
// values; the TRegistry code below sets HKEY_LOCAL_MACHINE itself.
constexpr int32_t kHKLM = 4;

// Holds one integer value per shared file, raised by RaiseSharedCount and logged as a key the
// install may create.
const char* const kSharedDLLsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// RegisterHelp writes one value per help file here: the upper-cased DestName holding the file's
// folder.
const char* const kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";

// The value under the run key's subkey of a file that keeps the path a
// replacement at the restart puts it at.
const char* const kReplacedPathValue = "ReplacedPath";

// A process-wide set of the file ids in use. As a function-local static it is built on first use,
// before any constructor takes an id from it.
std::bitset<kFileIdCount>& TakenIds()
{
    static std::bitset<kFileIdCount> Ids;
    return Ids;
}

// Scans from 0, so an id freed by a destroyed component is reused first: with ids 0, 1 and 3 taken
// it returns 2. It throws only when all kFileIdCount ids are taken.
int32_t TakeLowestFreeId()
{
    for (int32_t id = 0; id < kFileIdCount; ++id)
        if (!TakenIds().test(static_cast<size_t>(id))) {
            TakenIds().set(static_cast<size_t>(id));
            return id;
        }
    throw IECustomInstallFile(Format("No file id is left: an archive holds at most %d files", {kFileIdCount}));
}

// Erase-remove drops every occurrence and does nothing when File is absent, so the destructor can
// call it on a list that never held the file.
void Erase(std::vector<TCustomInstallFile*>& List, TCustomInstallFile* File)
{
    List.erase(std::remove(List.begin(), List.end(), File), List.end());
}

// A program file (DestName ".EXE") must be runnable where it lands at Path,
// as every program is on Windows.
void MakeRunnableIfProgram(const std::string& DestName, const std::string& Path)
{
    // Compared without regard to case, so "setup.exe" matches as well as "SETUP.EXE".
    if (SameText(ExtractFileExt(DestName), ".EXE"))
        MakeProgramRunnable(Path.c_str());
}

// Whether the file's version information says "OLESelfRegister" in its
// first language's strings.
bool IsSelfRegistering(const std::string& Path)
{
    // Reads the whole version resource and builds the string path from its first translation pair,
    // e.g. ids 0x1234 and 0xABCD give "\StringFileInfo\1234ABCD\OLESelfRegister". Only the value's
    // presence counts, not its text; any failed call gives false.
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(Path, &handle);
    if (size == 0)
        return false;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoA(Path, handle, size, block.data()))
        return false;
    const void* translation = nullptr;
    UINT length = 0;
    // At least 4 bytes are needed for the two 16-bit ids copied next.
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
    // Share mode 0 asks for exclusive access, so the open fails with a sharing violation while any
    // other handle is open. Any other failure, such as a missing file or denied access, counts as
    // not in use.
    const HANDLE file = CreateFileA(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Format text with one %s, filled with the component's Name.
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

// The names of the TInstallFileType values for the class builder's Enum property, listed in the
// order of the values.
const TEnumType& InstallFileTypeType()
{
    static const TEnumType Type(
        "TInstallFileType",
        {"iftNormal", "iftJustADLL", "iftApplicationSpecificDLL", "iftVendorSharedDLL", "iftSystemWideDLL"});
    return Type;
}

// Every live component: the constructor adds it and the destructor takes it out.
std::vector<TCustomInstallFile*>& InstallFiles()
{
    static std::vector<TCustomInstallFile*> Files;
    return Files;
}

// Components whose ActiveX registration failed while the install defers registration (see
// PostInstall); the destructor takes a component out, so no dangling pointer stays.
std::vector<TCustomInstallFile*>& RegistrationRetries()
{
    static std::vector<TCustomInstallFile*> Files;
    return Files;
}

// TCustomInstallFile

TCustomInstallFile::TCustomInstallFile(TComponent* AOwner) : TFileRelated(AOwner), uniqueId_(TakeLowestFreeId())
{
    // The id was already taken in the initializer list, before the body runs.
    InstallFiles().push_back(this);
    AttachAtDesignTime();
}

TCustomInstallFile::~TCustomInstallFile()
{
    // Frees the id for reuse and leaves both lists, so neither list holds a pointer to a destroyed
    // component.
    TakenIds().reset(static_cast<size_t>(uniqueId_));
    Erase(InstallFiles(), this);
    Erase(RegistrationRetries(), this);
}

const TMetaClass& TCustomInstallFile::StaticClass()
{
    // UniqueID is a published property, so an id stored with a form replaces the one taken at
    // construction through SetUniqueID.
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

// True only for edits at design time and never while streaming in, so the setters' checks and
// derived defaults apply to a user's edit and not to loading a stored form.
bool TCustomInstallFile::Designed() const
{
    return !Loading() && ComponentState().Contains(csDesigning);
}

void TCustomInstallFile::SetContainer(TInstallContainer* Value)
{
    // Checks run only for a design-time change: the container must be a TFileContainer or null,
    // and no other file in it may have the same source path.
    if (Designed() && Value != Container()) {
        if (Value && !dynamic_cast<TFileContainer*>(Value))
            throw CreateFmt<IECustomInstallFile>("The following TInstallFile component %s requires the Container "
                                                 "property to be a component descended from the TFileContainer "
                                                 "component",
                                                 {Name()});
        CheckUnique(Value, includeFromDir_, fileName_);
    }
    // The parent setter runs in every case, also while loading.
    TFileRelated::SetContainer(Value);
}

// No check when the container is not a TFileContainer or the name is empty. Finding this component
// itself passes, so setting one's own values again is allowed. E.g. Dir "C:\Src", Name "a.dll"
// looks up "C:\Src\a.dll".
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
    // Every type but iftNormal is limited to 12 characters, the length of a full 8.3 name such as
    // "ABCDEFGH.DLL"; only the length is checked, not the form.
    if (Type != iftNormal && Name.size() > 12)
        throw CreateFmt<IECustomInstallFile>(
            "The following file :%s: is specified to be a Shared DLL file. To be installed on the user's system, "
            "shared DLLs must be loaded into the WININIT.INI. However, the WININIT.INI supports only old 8.3 "
            "character filenames",
            {Name});
}

// Rejects names made only of dots and spaces (also the empty string, where find_first_not_of gives
// npos), names with control characters, and names with a backslash, slash or drive colon.
bool TCustomInstallFile::IsFileNameAlone(const std::string& Value)
{
    const bool onlyDots = Value.find_first_not_of(". ") == std::string::npos;
    const bool control = std::any_of(Value.begin(), Value.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return !onlyDots && !control && Value.find_first_of("\\/:") == std::string::npos;
}

void TCustomInstallFile::CheckDestName(const std::string& Value) const
{
    if (!IsFileNameAlone(Value))
        throw CreateFmt<IECustomInstallFile>("The file %s cannot be installed under the name \"%s\": a DestName is a "
                                             "file name alone, without a folder, a drive or control characters",
                                             {Name(), Value});
}

// The checks run before the assignment, so a failed check leaves the old name.
void TCustomInstallFile::SetFileName(const std::string& Value)
{
    const bool changed = Value != fileName_;
    const bool designed = changed && Designed();
    if (designed) {
        CheckUnique(Container(), includeFromDir_, Value);
        if (!Value.empty())
            CheckLibraryName(Value, fileType_);
    }
    // Outside loading, each real change of FileName also sets DestName, replacing one the user
    // chose; while loading, the stored DestName stands.
    if (!Loading() && !Value.empty() && changed)
        destName_ = Value;
    fileName_ = Value;
    // Runs after the assignment, because TakeSourceRules reads fileName_.
    if (designed)
        TakeSourceRules();
}

void TCustomInstallFile::SetIncludeFromDir(const std::string& Value)
{
    // Same order as SetFileName: check first, assign, then derive the rules from the new source.
    const bool designed = Value != includeFromDir_ && Designed();
    if (designed)
        CheckUnique(Container(), Value, fileName_);
    includeFromDir_ = Value;
    if (designed)
        TakeSourceRules();
}

// The help flag is set or cleared by the extension on every call. ActiveX comes from ".OCX" or a
// self-registering version resource. Only a change from false to true moves the type to
// iftSystemWideDLL, so a type the user picks later is not overridden on each edit.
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

// The name form is checked in every case, also while loading; the 8.3 length only at design time.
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
    // Compared before the parent setter stores Value, otherwise no change would be seen.
    const bool changed = Value != DestDirType();
    TFileRelated::SetDestDirType(Value);
    const std::string extension = UpperCase(ExtractFileExt(fileName_));
    const bool program = extension == ".DLL" || extension == ".OCX" || extension == ".BLL" || extension == ".EXE";
    // Defaults follow only for program-like extensions (.DLL, .OCX, .BLL, .EXE) on a real
    // design-time change.
    if (!changed || !program || !Designed())
        return;
    // Window and BDEDLL folders get the version/date overwrite rule. A System folder makes the
    // file a system-wide DLL, and that SetFileType sets the System specifier again; the recursion
    // ends because the next SetFileType finds the type already set.
    if (dynamic_cast<TpsWindow*>(Value) || dynamic_cast<TpsBDEDLL*>(Value))
        overwriteMode_ = owVersionDate;
    else if (dynamic_cast<TpsSystem*>(Value))
        SetFileType(iftSystemWideDLL);
}

void TCustomInstallFile::SetFileType(TInstallFileType Value)
{
    // A type set while loading or outside design time, or an unchanged type, is stored without
    // checks or derived settings.
    if (Value == fileType_ || !Designed()) {
        fileType_ = Value;
        return;
    }
    // Checked against the new type before storing it, so a failure leaves the old type.
    CheckLibraryName(destName_, Value);
    fileType_ = Value;
    // Setting iftNormal again keeps the overwrite rule, counter and folder that an earlier type
    // set.
    if (Value != iftNormal)
        overwriteMode_ = owVersionDate;
    if (Value == iftVendorSharedDLL || Value == iftSystemWideDLL)
        updateDLLCounter_ = true;
    // The application-specific and vendor-shared types put the file in "\System" under the main
    // install folder or under the common files folder; system-wide goes into the System folder
    // itself.
    if (Value == iftApplicationSpecificDLL || Value == iftVendorSharedDLL) {
        SetDestDir("\\System");
        SetDestDirType(PathSpecifiers().SpecifierOfClass(
            Value == iftApplicationSpecificDLL ? TpsMainInstall::StaticClass() : TpsCommonFiles::StaticClass()));
    } else if (Value == iftSystemWideDLL) {
        SetDestDirType(PathSpecifiers().SpecifierOfClass(TpsSystem::StaticClass()));
    }
}

void TCustomInstallFile::SetUniqueID(int32_t Value)
{
    // The old id is freed before the new one is set, so setting the id already held keeps it
    // taken.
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
    // E.g. Folder "C:\App" and DestName "x.dll" give "C:\App\x.dll".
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
    // When true, InstallArchivePath downloads this file's own archive; otherwise it downloads the
    // container's archive.
    return NetLocation() || overwriteMode_ == owVersion || overwriteMode_ == owDate || overwriteMode_ == owVersionDate;
}

bool TCustomInstallFile::IsNetInstall() const
{
    // False without an install or for a traditional one; a web install treats each file as a net
    // file, others only the files marked Net.
    const TCustomInstall* install = CurrentInstall();
    if (!install || install->DistributeType() == dtTraditional)
        return false;
    return Net() || install->DistributeType() == dtWeb;
}

TFileContainer& TCustomInstallFile::FileContainer() const
{
    // Both archive-path methods need this; the message names ReadInfoFromArchive.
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
    // Without an install this acts as dtTraditionalNet.
    const TDistributeType type = install ? install->DistributeType() : dtTraditionalNet;
    // Local archives serve traditional installs and non-net files. Otherwise only an archive
    // already copied locally is read, whether the file's own or the container's; the result is
    // empty until then, as nothing is downloaded here.
    if (type == dtTraditional || (type == dtTraditionalNet && !Net()))
        return ArchivePath();
    if (HasOwnNetArchive())
        return HasLocalCopy() ? LocalArchivePath() : std::string();
    const TFileContainer& container = FileContainer();
    return container.HasLocalCopy() ? container.LocalArchivePath() : std::string();
}

std::string TCustomInstallFile::InstallArchivePath()
{
    // A local copy is preferred in every case, so a file downloaded once is not fetched again.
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
    // Any Exception while reading the header becomes an error naming the source path.
    try {
        header.SetFromFile(source);
    } catch (const Exception&) {
        throw CreateFmt<IECustomInstallFile>(
            "Could not open or find the following file when trying to read the Size, Date, and Version :%s", {source});
    }
    size_ = header.Record.FileSize;
    date_ = header.Record.FileDate;
    // The version is cut to 20 characters, as in ReadInfoFromArchive.
    version_ = header.Record.FileVersion.substr(0, 20);
}

THrvcCompress& TCustomInstallFile::ArchiveFor(const std::string& Path, std::unique_ptr<THrvcCompress>& Own)
{
    TCustomInstall* install = CurrentInstall();
    // The main install's archive is shared when the path matches without regard to case; otherwise
    // a new archive is owned through Own, which the caller must keep alive while it uses the
    // returned reference.
    if (install && SameText(Path, install->ArchivePath()))
        return MainArchive();
    Own = std::make_unique<THrvcCompress>(nullptr);
    Own->SetHost(CurrentInstallHost());
    return *Own;
}

void TCustomInstallFile::WithHooks(THrvcCompress& Archive, const std::function<void()>& Operation)
{
    // An abort reported by the archive becomes EAIUserAbort, thrown out of the archive operation.
    Archive.OnAborted = [](TObject*) { throw EAIUserAbort(); };
    Archive.OnNewDisk = [this, &Archive](THrvcCompress*, int32_t Disk, std::string& Path) {
        NewDiskFromArchive(Archive, Disk, Path);
    };
    Archive.OnStatus = [this](THrvcCompress*, const TlzhFileStats& Stats) { StatusFromArchive(Stats); };
    // The hooks capture this and Archive, and the main archive outlives the operation; the guard
    // clears them even when Operation throws.
    ScopeGuard unhook([&Archive] {
        Archive.OnAborted = nullptr;
        Archive.OnNewDisk = nullptr;
        Archive.OnStatus = nullptr;
    });
    Operation();
}

void TCustomInstallFile::Compress()
{
    // State 1 marks compressing for StatusFromArchive.
    RunOperation(
        1, scBeforeCompress, OnBeforeCompress, [this] { CompressSource(); }, OnAfterCompress, scAfterCompress);
}

void TCustomInstallFile::Copy()
{
    // State 3 marks copying; Extract uses 2.
    RunOperation(
        3, scBeforeCopy, OnBeforeCopy, [this] { CopySource(); }, OnAfterCopy, scAfterCopy);
}

void TCustomInstallFile::RunOperation(int32_t State, int32_t BeforeCode, const TInstallFileNotifyEvent& Before,
                                      const std::function<void()>& Work, const TInstallFileNotifyEvent& After,
                                      int32_t AfterCode)
{
    // The guard resets state_ before the broadcast, whether the block ends normally or by an
    // exception.
    state_ = State;
    {
        ScopeGuard idle([this] { state_ = 0; });
        try {
            PassUp(BeforeCode, this);
            if (Before)
                Before(this);
            // The work, the after handler and its notice run only for an included file; the before
            // notices are sent in every case.
            if (Include()) {
                Work();
                if (After)
                    After(this);
                PassUp(AfterCode, this);
            }
        } catch (const EAbort&) {
        }
    }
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
    // Appends when this run has already begun the archive or the container only adds to it.
    const bool append = BegunInThisRun(path) || AddToArchive() == lzcOnlyAdd;
    WithHooks(archive, [&] { archive.Compress(append, uniqueId_); });
    // Records that this file was compressed, and where.
    buildState_ = 2;
    compressedInto_ = path;
}

void TCustomInstallFile::CopySource()
{
    const std::string folder = DestinationDirectory();
    if (folder.empty())
        throw CreateFmt<IECustomInstallFile>(BlankDestinationText(), {Name()});
    // Copying bypasses the archive file; the archive object only applies the overwrite mode while
    // copying.
    ForceDirectories(folder);
    THrvcCompress archive(nullptr);
    archive.SetOverwrite(overwriteMode_);
    WithHooks(archive, [&] { archive.CopyFile(AddBackslash(includeFromDir_) + fileName_, DestinationPath()); });
    MakeRunnableIfProgram(destName_, DestinationPath());
}

void TCustomInstallFile::ReadInfoFromArchive(THrvcCompress& Archive)
{
    // The entry is found by the file's unique id; when it is absent, the fields keep their values.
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
    // Without a container the notice goes nowhere.
    if (Container())
        Container()->DoInformationEventControl(this, Code, Parameter);
}

std::optional<TLogEntry> TCustomInstallFile::ForeseeInstall(const std::string& Key)
{
    // Cleared first, so Logged gives false for this file until its install runs.
    written_ = counted_ = false;
    // Predicts the log entry of the install without writing anything: excluded files, a DestName
    // that is no plain name, a blank folder, a file the overwrite rule keeps and a file whose
    // files logs are all full give no entry.
    if (Key.empty() || !Include() || !IsIncluded() || !IsFileNameAlone(destName_))
        return std::nullopt;
    try {
        const std::string folder = DestinationDirectory();
        if (folder.empty() || !ShouldInstall(PathIn(folder)))
            return std::nullopt;
        TLogEntry entry = LogEntryOf(Key, PathIn(folder));
        if (entry.Subkey.empty())
            return std::nullopt;
        return entry;
    } catch (const Exception&) {
        // The file's own install meets the failure, in its turn.
        return std::nullopt;
    }
}

void TCustomInstallFile::InstallContent()
{
    // The per-run flags and the extract name are reset, so a second install of the same component
    // starts clean.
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
    // Checked again at install, as a stored DestName is checked only in form while loading.
    CheckDestName(destName_);
    RemoveLeftoversOnce(folder);
    installedPath_ = PathIn(folder);
    bool install = ShouldInstall(installedPath_);
    if (install) {
        // An EAbort from OnReplacing or a replacing notice keeps the old file instead of stopping
        // the install.
        try {
            ReplaceIfInUse(installedPath_);
        } catch (const EAbort&) {
            install = false;
        }
    }
    if (install) {
        // The log entry is written before the file lands, so a kill between them leaves a logged
        // file and never an unlogged one.
        LogInstalledFile();
        Extract(folder);
        written_ = true;
    } else {
        PassUp(scKept, this);
    }
    // Runs for kept files too, so help, shared counts and ActiveX registration apply to a kept
    // file as well.
    AfterInstall();
    if (install)
        Broadcast(this, ncCloseCopyPages, nullptr);
}

bool TCustomInstallFile::ShouldInstall(const std::string& Path)
{
    // owAlways installs even over an existing file; a missing file is installed under each rule
    // but owNever's existing case.
    if (overwriteMode_ == owAlways)
        return true;
    if (!FileExists(Path))
        return true;
    if (overwriteMode_ == owNever)
        return false;
    const TFileComparison comparison = TVersionResource::IsFileNewer(version_, Path, overwriteMode_, date_);
    // fcUndecided installs except under owVersion: owDate with an undecided comparison installs,
    // owVersion keeps the old file.
    return comparison == fcReplace || (comparison == fcUndecided && overwriteMode_ != owVersion);
}

void TCustomInstallFile::ReplaceIfInUse(const std::string& Path)
{
    // The handlers run before the in-use test and may throw EAbort, which InstallContent turns
    // into keeping the file.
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
    // Searches for the first free numbered name: "app.dll" tries "app.1", "app.2" and so on.
    // ExtractFilePath keeps the trailing backslash, so folder + candidate is a full path.
    for (int32_t n = 1;; ++n) {
        const std::string candidate = ChangeFileExt(destName_, "." + IntToStr(n));
        if (!FileExists(folder + candidate)) {
            extractName_ = candidate;
            break;
        }
    }
    const std::string oldShort = GetShortPath(Path);
    // Short paths are passed on, as the WININIT.INI rename takes 8.3 names.
    QueueReplacement(oldShort, ExtractFilePath(oldShort) + extractName_);
}

void TCustomInstallFile::QueueReplacement(const std::string& OldPath, const std::string& NewPath)
{
    TCustomInstall* install = CurrentInstall();
    // Every queued replacement asks for a restart.
    if (install)
        install->SetReboot(true);
    if (GetWindowsKind() == wkWindows95) {
        // The [Rename] entry is old path = new path.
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
    // Fails only when there is neither an archive path nor a local copy.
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
        // state_ 2 marks extraction for status events and is reset by the guard even if extraction
        // throws.
        WithHooks(archive, [&archive] { archive.Extract(); });
    }
    // Uses the name the file was written under, which is the numbered name when it waits for the
    // restart.
    MakeRunnableIfProgram(destName_, AddBackslash(Folder) + ExtractName());
    // An abort on an archive of its own is passed to the main archive, so the whole install stops.
    if (own && own->Abort())
        MainArchive().SetAbort(true);
}

void TCustomInstallFile::AfterInstall()
{
    // The file's own steps come first, then its handler and notice, then the base class installs
    // what it contains.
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
    // The pair holds pointers to this and to the local status; it is valid only during the PassUp
    // call.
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
    // Tag is cleared so a container handler can set it to show it dealt with the new disk.
    SetTag(0);
    TDiskParameter disk;
    disk.DiskNumber = DiskNumber;
    // The default path is the folder of the archive; handlers may change disk.Path.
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
        !CurrentInstallHost().Ask(Format(TranslateText("Please insert disk #%d"), {DiskNumber}), hqInformation))
        Archive.SetAbort(true);
    // Returned without a trailing backslash, whatever the handlers set.
    Path = RemoveBackslash(disk.Path);
}

void TCustomInstallFile::PostInstall()
{
    if (registerAsHelp_)
        RegisterHelp();
    // A file in the system's folders is counted as shared even when its counter flag is off.
    if (updateDLLCounter_ || IsInSystemFiles(installedPath_))
        CountSharedDLL();
    TCustomInstall* install = CurrentInstall();
    // A file waiting for the restart is not registered now: the path it goes to is recorded, and
    // the continuation after the restart registers it, so the ActiveX step below is skipped.
    if (replacedAtReboot_ && install) {
        // The continuation registers the file where this run put it, which
        // the form's folder need not be.
        RegWriteString(kHKLM, CurrentRunKey() + "\\" + Name(), kReplacedPathValue, installedPath_);
        install->AddUnfinished(Name(), 0);
        return;
    }
    if (!activeX_)
        return;
    // A failed registration propagates unless the install defers registration, in which case the
    // file is queued for a later attempt.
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
    // The help key is logged before the value is written, so uninstall knows of keys the install
    // made.
    if (const std::string key = ProductLogKey(); !key.empty())
        LogMissingKeys(key, kHelpKey);
    RegWriteString(kHKLM, kHelpKey, UpperCase(destName_), DestinationDirectory());
}

// The product counts a file once, however often it is installed again; the
// count and the product's note of it are stored in one commit. The note
// stands for a count only while the count is there: one that is gone (an
// older uninstall, killed after it took the count, left the note) is
// counted again, so the product's uninstall finds it and removes the file.
void TCustomInstallFile::CountSharedDLL()
{
    // Without a product key nothing is logged, and the count is raised on each install.
    const std::string key = ProductLogKey();
    if (!key.empty()) {
        LogMissingKeys(key, kSharedDLLsKey);
        // Already logged with its count present: it is not raised again, but counted_ is set so
        // the entry still goes into the log.
        if (LogHolds(SharedLogKey(key), DestinationPath()) && SharedCountExists()) {
            counted_ = true;
            return;
        }
    }
    // The count and its log entry go into one commit, so a kill cannot leave one without the
    // other.
    InOneRegistryCommit([&] {
        RaiseSharedCount();
        if (!key.empty())
            WriteLogEntry(SharedLogKey(key), DestinationPath());
    });
    counted_ = true;
}

// One value per file, named by its short path.
std::string TCustomInstallFile::SharedCountName()
{
    // Resolved from the destination each time, so it follows the current destination settings.
    return GetShortPath(DestinationPath());
}

bool TCustomInstallFile::SharedCountExists()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return registry.OpenKey(kSharedDLLsKey, false) && registry.ValueExists(SharedCountName());
}

void TCustomInstallFile::RaiseSharedCount()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Opening with create true makes the key when it does not exist.
    if (!registry.OpenKey(kSharedDLLsKey, true))
        throw CreateFmt<IECustomInstallFile>(
            "Could not open the key SharedDLLs key in the registry. File component %s. GetLastError return: %d",
            {Name(), static_cast<int32_t>(GetLastError())});
    // A missing count counts 0.
    const std::string name = SharedCountName();
    try {
        const int32_t count = registry.ValueExists(name) ? registry.ReadInteger(name) : 0;
        // E.g. a count of 2 becomes 3; a missing count becomes 1. A read or write failure becomes
        // an error naming the destination path.
        registry.WriteInteger(name, count + 1);
    } catch (const Exception&) {
        throw CreateFmt<IECustomInstallFile>("Cannot update the DLL count for the following file :%s:",
                                             {DestinationPath()});
    }
}

void TCustomInstallFile::RegisterActiveX()
{
    // installedPath_ is empty when this process never installed the file, e.g. for a retry, so the
    // configured destination is used.
    RegisterActiveXAt(installedPath_.empty() ? DestinationPath() : installedPath_);
}

void TCustomInstallFile::RegisterActiveXAt(const std::string& Path)
{
    // A missing file gets the blank-destination message.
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
    // The program runs with its own folder as the current directory, and the previous one is
    // restored before the result is checked.
    SetCurrentDir(ExtractFileDir(Path));
    const UINT result = WinExec(command.c_str(), SW_HIDE);
    SetCurrentDir(previous);
    // WinExec reports failure by a value below 32; success means only that the program started,
    // not that it registered.
    if (result < 32)
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the WinExec(%s,SW_HIDE) function returned a value "
            "< 32. The file component is %s. The following value is the value of the GetLastError function: %d",
            {Path, command, Name(), static_cast<int32_t>(GetLastError())});
}

void TCustomInstallFile::RegisterLibrary(const std::string& path)
{
    const std::string previous = GetCurrentDir();
    // The library's folder is the current directory while it loads and registers, so libraries it
    // needs from that folder are found through the current-directory search.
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
    // Read before FreeLibrary and SetCurrentDir can change it.
    const DWORD error = GetLastError();
    FreeLibrary(library);
    // The library is freed and the folder restored before either error is thrown.
    SetCurrentDir(previous);
    if (!registerServer)
        throw CreateFmt<IECustomInstallFile>(
            "Could not register the ActiveX component, %s, because the DllRegisterServer function could not be found. "
            "The file component is %s. The following value is the value of the GetLastError function: %d",
            {path, Name(), static_cast<int32_t>(error)});
    // DllRegisterServer's result counts as success only when 0; any other value, also a positive
    // one, fails.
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
    // Reads the path PostInstall recorded under the run key; a missing run key or value falls back
    // to the configured destination.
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
    // Without a product key nothing is logged, and the file is still installed.
    if (const std::string key = ProductLogKey(); !key.empty())
        AppendUninstallLogEntry(key);
}

std::string TCustomInstallFile::LogEntryText(const std::string& Path) const
{
    if (!activeX_)
        return Path;
    // ActiveX entries carry how to unregister them: e.g. "C:\App\x.ocx;0" for a library, ";1" for
    // a program server.
    const bool server = SameText(ExtractFileExt(destName_), ".EXE");
    return Path + ";" + (server ? "1" : "0");
}

TLogEntry TCustomInstallFile::LogEntryOf(const std::string& Key, const std::string& Path) const
{
    // ActiveX entries go to the subkey Key + "\ActiveX"; others go to the files log that holds the
    // path, or the first with room, and the subkey is empty when every files log is full.
    return {activeX_ ? Key + "\\ActiveX" : FilesLogFor(Key, Path), LogEntryText(Path)};
}

bool TCustomInstallFile::Logged(const TLogEntry& Entry) const
{
    // True only after this run wrote or counted the file, with the entry matching the installed
    // path without regard to case.
    return (written_ || counted_) && SameText(LogEntryText(installedPath_), Entry.Entry);
}

void TCustomInstallFile::AppendUninstallLogEntry(const std::string& Key)
{
    // ActiveX entries raise the registry's errors through AppendLogEntry; files log entries report
    // failure by false, turned into an error here.
    if (activeX_) {
        const TLogEntry entry = LogEntryOf(Key, installedPath_);
        AppendLogEntry(entry.Subkey, entry.Entry);
        return;
    }
    if (!AppendFilesLogEntry(Key, installedPath_))
        throw CreateFmt<IECustomInstallFile>("Cannot write the uninstall log entry of %s", {installedPath_});
}
