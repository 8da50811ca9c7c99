// The leaves of the install tree: files backed by an archive, gathered in
// file groups. A file container installs its files in child order and turns
// their status codes into its events and progress totals; a file decides by
// its overwrite rule, replaces a file in use at the next start, registers
// itself and logs what it wrote for the uninstaller.
#pragma once

#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/types_Harvicor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

#include <memory>

class THrvcCompress;
class TCustomInstallFile;
class TCustomNetInstallLocation;

class IECustomInstallFile : public IException {
public:
    using IException::IException;
};
class IECustomInstallFileList : public IException {
public:
    using IException::IException;
};
class IEFileContainer : public IException {
public:
    using IException::IException;
};
class IEfcDuplicateFile : public IEFileContainer {
public:
    using IEFileContainer::IEFileContainer;
};
class IEFileRelated : public IException {
public:
    using IException::IException;
};

enum TInstallFileType : uint8_t {
    iftNormal,
    iftJustADLL,
    iftApplicationSpecificDLL,
    iftVendorSharedDLL,
    iftSystemWideDLL
};
const TEnumType& InstallFileTypeType();

using TInstallFileNotifyEvent = std::function<void(TCustomInstallFile* InstallFile)>;
using TInstallFileStatusEvent =
    std::function<void(TCustomInstallFile* InstallFile, int32_t FilePercentDone, int32_t TotalPercentDone)>;
using TInstallFileNewDiskEvent =
    std::function<void(TCustomInstallFile* InstallFile, int32_t NewDisk, std::string& Path)>;
using TAfterInstallObjectsEvent = std::function<void(TInstallContainer* Container, bool WasAborted)>;

// Shows a screen cursor (a TCursor: crHourGlass, crArrow ...) while it
// lives, then the one before it; without a screen, nothing.
class TScreenCursor {
public:
    explicit TScreenCursor(int16_t Cursor);
    ~TScreenCursor();
    TScreenCursor(const TScreenCursor&) = delete;
    TScreenCursor& operator=(const TScreenCursor&) = delete;

private:
    int16_t previous_ = 0;
};

// A node backed by an archive.
class TFileRelated : public TInstallObject {
public:
    explicit TFileRelated(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& ArchiveFile() const { return archiveFile_; }
    void SetArchiveFile(const std::string& Value);
    TCustomPathSpecifier* ArchiveFileType() const { return archiveFileType_; }
    void SetArchiveFileType(TCustomPathSpecifier* Value);
    // The archive's path: what ArchiveFileType gives, else ArchiveFile.
    virtual std::string ArchivePath();
    TlzhCommand AddToArchive() const { return addToArchive_; }
    void SetAddToArchive(TlzhCommand Value) { addToArchive_ = Value; }
    bool Net() const { return net_; }
    void SetNet(bool Value) { net_ = Value; }
    TCustomNetInstallLocation* NetLocation() const { return netLocation_; }
    virtual void SetNetLocation(TCustomNetInstallLocation* Value);

    // The location the object's net archive comes from: its own, else its
    // containers', else the install's; null when there is none.
    TCustomNetInstallLocation* FindNetLocation() const;
    // The folder of the net archive below the build folder: the location's
    // host name and directory (its protocol without one), made safe as file
    // names. IEFileRelated when there is no location.
    std::string RemoteFolder() const;
    // Whether the archive was downloaded and is still there (the clean-up of
    // a run removes it).
    bool HasLocalCopy() const;
    // The downloaded archive; IEFileContainer without one.
    const std::string& LocalArchivePath() const;
    // Takes the archive an earlier run of this install downloaded, as recorded
    // under the run key, when the file is still there.
    void TakeRecordedLocalCopy();
    // Fetches the net archive (the object's name + ".1") into a temporary
    // file, unless it was fetched already, and records it under the run key.
    void Download();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // At design time: below the install component, in its container's archive.
    void AttachAtDesignTime();

private:
    void ReportDownload(const std::string& FileName, int32_t Bytes, int32_t TotalBytes, int32_t FileSize);

    std::string archiveFile_;
    TCustomPathSpecifier* archiveFileType_ = nullptr;
    TlzhCommand addToArchive_ = lzcOverwrite;
    bool net_ = false;
    TCustomNetInstallLocation* netLocation_ = nullptr;
    std::string localArchive_;
};

// The properties a compress run changes on a child and puts back afterwards.
struct TArchiveSettings {
    explicit TArchiveSettings(TFileRelated& Object);
    void Restore() const;
    TFileRelated& Object;
    TlzhCommand AddToArchive;
    std::string ArchiveFile;
    TCustomPathSpecifier* ArchiveFileType;
    bool Include;
};

class TFileContainer : public TFileRelated {
public:
    explicit TFileContainer(TComponent* AOwner);
    // Frees its files with it (the form owns the other children).
    ~TFileContainer() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    int32_t KindId() const override { return kFileContainerKind; }

    bool AllowChangeDir() const { return allowChangeDir_; }
    void SetAllowChangeDir(bool Value) { allowChangeDir_ = Value; }
    bool AllowChoice() const { return allowChoice_; }
    void SetAllowChoice(bool Value) { allowChoice_ = Value; }
    TStrings* Description() const { return description_.get(); }
    void SetDescription(TStrings* Value) { description_->Assign(Value); }

    TInstallContainerNotifyEvent OnBeforeInstallObjects;
    TAfterInstallObjectsEvent OnAfterInstallObjects;
    TInstallFileNewDiskEvent OnNewDisk;
    TInstallFileNotifyEvent OnReplacing;
    TInstallFileStatusEvent OnStatus;
    TDataReceivedEvent OnDataReceived;

    // 0 idle, 1 compressing, 2 installing, 3 copying.
    int32_t BusyState() const { return busyState_; }
    // The sizes of the included files, with included sub-containers; with
    // All, of every file and sub-container.
    int64_t IncludedSize(bool All = false) const;
    // The same for the files' compressed sizes in their archives.
    int64_t IncludedCompressedSize(bool All = false) const;
    // Reads every file's size, date and version from its archive.
    void ReadArchiveInfo();
    // Reads every file's size, date and version from its source file.
    void ReadSourceInfo();
    // Whether a file child is marked Net.
    bool HasNetFiles() const;
    // Frees every file child whose source file no longer exists.
    void FreeMissingFiles();
    // The file child whose source path (IncludeFromDir + "\" + FileName) is
    // Source, without regard to case; null when there is none.
    TCustomInstallFile* FindFile(const std::string& Source) const;
    // Compresses the files into their archives with the build's options.
    virtual void Compress(TCompressOptions Options);
    // Copies the source files to their destinations: the files, then the
    // sub-containers.
    virtual void Copy();
    void DoInformationEventControl(TInstallContainer* Sender, int32_t Code, TObject* Parameter) override;

protected:
    void InstallContent() override;

private:
    // Runs Work in busy state State between the process steps; it always
    // ends idle with ncCloseCopyPages.
    void RunBusy(int32_t State, const std::function<void()>& Work);
    // The end of a run that raised: idle, and the copy pages closed (a
    // failure to close them does not hide the one that ended the run).
    void EndBusyAfterFailure();
    // OnBeforeProcess; unless excluded: scBeforeProcess up, the subtree's
    // source files read (unless the container above runs in the same state
    // and read them), Work, OnAfterProcess and scAfterProcess up.
    void ProcessSteps(int32_t State, const std::function<void()>& Work);
    int64_t SumOfFiles(bool All, int32_t (TCustomInstallFile::*SizeOf)() const) const;
    void CompressChildren(TCompressOptions Options);
    void CopyChildren();
    // The container's net archive; empty when net files are local and there
    // is no location.
    std::string NetArchivePath(TCompressOptions Options);
    // Object's net archive below the folder of this container's archive.
    std::string NetArchiveOf(const TFileRelated& Object);
    void DeleteOldArchives(TCompressOptions Options, const std::string& NetArchive);
    void PrepareChild(TFileRelated& Child, TCompressOptions Options, const std::string& NetArchive);
    void HandleStatus(TObject* Parameter);
    void HandleNewDisk(TObject* Parameter);
    void HandleSkippedOrKept(TObject* Parameter);
    void HandleDataReceived(TObject* Parameter);
    void ReportProgress(TCustomInstallFile* File, TFileStatusParameter& Status);

    bool allowChangeDir_ = true;
    bool allowChoice_ = true;
    std::unique_ptr<TStringList> description_ = std::make_unique<TStringList>();
    int32_t busyState_ = 0;
    int64_t totalSize_ = 0;
    int64_t runningTotal_ = 0;
};

class TInstallFileGroup : public TFileContainer {
public:
    explicit TInstallFileGroup(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(const std::string& Value) { groupName_ = Value; }

private:
    // "Group #" + the number of groups of its container at construction.
    std::string groupName_ = "Unnamed File Group";
};

class TCustomInstallFile : public TFileRelated {
public:
    // IECustomInstallFile when all ids are taken.
    explicit TCustomInstallFile(TComponent* AOwner);
    ~TCustomInstallFile() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    int32_t KindId() const override { return kInstallFileKind; }

    // While the file is designed (outside loading) its setters keep the
    // properties consistent: the container must be a file container holding
    // no other file of the same source; the source's name decides help and
    // self-registration; the type decides the overwrite rule, the shared count
    // and the folder; a library's name must fit 8.3.
    void SetContainer(TInstallContainer* Value) override;
    const std::string& FileName() const { return fileName_; }
    // A changed, non-blank name becomes the DestName too.
    void SetFileName(const std::string& Value);
    const std::string& IncludeFromDir() const { return includeFromDir_; }
    void SetIncludeFromDir(const std::string& Value);
    const std::string& DestName() const { return destName_; }
    void SetDestName(const std::string& Value);
    void SetDestDirType(TCustomPathSpecifier* Value) override;
    TInstallFileType FileType() const { return fileType_; }
    void SetFileType(TInstallFileType Value);
    TOverwriteType OverwriteMode() const { return overwriteMode_; }
    void SetOverwriteMode(TOverwriteType Value) { overwriteMode_ = Value; }
    bool ActiveX() const { return activeX_; }
    void SetActiveX(bool Value) { activeX_ = Value; }
    bool RegisterAsHelp() const { return registerAsHelp_; }
    void SetRegisterAsHelp(bool Value) { registerAsHelp_ = Value; }
    bool RunAfterInstall() const { return runAfterInstall_; }
    void SetRunAfterInstall(bool Value) { runAfterInstall_ = Value; }
    bool UpdateDLLCounter() const { return updateDLLCounter_; }
    void SetUpdateDLLCounter(bool Value) { updateDLLCounter_ = Value; }
    int32_t UniqueID() const { return uniqueId_; }
    // Takes Value's slot in the id table (a stored file being loaded).
    void SetUniqueID(int32_t Value);

    // From the archive.
    int32_t ArchiveSize() const { return size_; }
    int32_t CompressedSize() const { return compressedSize_; }
    TDateTime ArchiveDate() const { return date_; }
    const std::string& ArchiveVersion() const { return version_; }
    // The size, date and version a net distribution's file list gives.
    void TakeRemoteInfo(int32_t Size, TDateTime Date, const std::string& Version);
    bool ReplacedAtReboot() const { return replacedAtReboot_; }
    // 2 once the file was compressed in this build; whether it went into a
    // net archive.
    int32_t BuildState() const { return buildState_; }
    bool NetFile() const { return netFile_; }
    // The archive the file was last compressed into.
    const std::string& CompressedInto() const { return compressedInto_; }
    void SetNetFile(bool Value) { netFile_ = Value; }
    void ClearBuildState();
    // Whether the file has a net archive of its own: its own location, or a
    // version or date rule.
    bool HasOwnNetArchive() const;
    // Destination folder + "\" + DestName.
    std::string DestinationPath();
    // The name the file is extracted under (DestName but while replacing a
    // file in use).
    const std::string& ExtractName() const { return extractName_.empty() ? destName_ : extractName_; }

    TInstallFileNotifyEvent OnBeforeInstall;
    TInstallFileNotifyEvent OnAfterInstall;
    TInstallFileNotifyEvent OnReplacing;
    TInstallFileStatusEvent OnStatus;
    TInstallFileNewDiskEvent OnNewDisk;
    TInstallFileNotifyEvent OnBeforeCompress;
    TInstallFileNotifyEvent OnAfterCompress;
    TInstallFileNotifyEvent OnBeforeCopy;
    TInstallFileNotifyEvent OnAfterCopy;

    void ReadInfoFromArchive(THrvcCompress& Archive);
    // The archive the file's information is read from at install time; empty
    // when there is none yet (a net file before its download).
    std::string InfoArchivePath();
    // Size, date and version of the source file.
    void ReadInfoFromSource();
    // Compresses the source file into the file's archive.
    void Compress();
    // Copies the source file to the destination path under the overwrite
    // rule.
    void Copy();
    void ContinueAfterReboot() override;
    void WriteUninstallLog(const std::string& Key) override;
    // Registers the file (where the last install step put it) as a
    // self-registering server: an ".EXE" runs with "/REGSERVER", a library's
    // DllRegisterServer is called.
    void RegisterActiveX();

protected:
    void InstallContent() override;

private:
    bool Designed() const;
    // IEfcDuplicateFile when Container holds another file of this source.
    void CheckUnique(TInstallContainer* Container, const std::string& Dir, const std::string& Name) const;
    // IECustomInstallFile unless Value is a file name alone: no separator,
    // drive or control character, not only dots and blanks.
    void CheckDestName(const std::string& Value) const;
    // IECustomInstallFile for a library whose name does not fit 8.3.
    void CheckLibraryName(const std::string& Name, TInstallFileType Type) const;
    // Help and self-registration as the source file's name and version say.
    void TakeSourceRules();
    void PassUp(int32_t Code, TObject* Parameter);
    // Folder + "\" + DestName.
    std::string PathIn(const std::string& Folder) const;
    bool ShouldInstall(const std::string& Path);
    void ReplaceIfInUse(const std::string& Path);
    void QueueReplacement(const std::string& OldPath, const std::string& NewPath);
    void Extract(const std::string& Folder);
    // The archive the file is extracted from, downloading it when it is a
    // net file.
    std::string InstallArchivePath();
    bool IsNetInstall() const;
    // The file container the file is in; IECustomInstallFile without one.
    TFileContainer& FileContainer() const;
    // The archive object for Path: the main archive for the install's own.
    THrvcCompress& ArchiveFor(const std::string& Path, std::unique_ptr<THrvcCompress>& Own);
    // Runs Operation with the archive's abort, next-volume and status hooks
    // on this file.
    void WithHooks(THrvcCompress& Archive, const std::function<void()>& Operation);
    // Runs an operation in state State: passes BeforeCode up and fires
    // Before; unless the file is excluded, runs Work, fires After and passes
    // AfterCode up. An EAbort ends it quietly; it ends with ncCloseCopyPages.
    void RunOperation(int32_t State, int32_t BeforeCode, const TInstallFileNotifyEvent& Before,
                      const std::function<void()>& Work, const TInstallFileNotifyEvent& After, int32_t AfterCode);
    void CompressSource();
    void CopySource();
    void PostInstall();
    void AfterInstall();
    void RegisterHelp();
    void CountSharedDLL();
    void RaiseSharedCount();
    // Logs the destination path in the product's uninstall log (once).
    void LogInstalledFile();
    void AppendUninstallLogEntry(const std::string& Key);
    // Registers the file at Path, the way its extension says.
    void RegisterActiveXAt(const std::string& Path);
    void RegisterExe(const std::string& Path);
    void RegisterLibrary(const std::string& Path);
    void StatusFromArchive(const TlzhFileStats& Stats);
    // The next volume: the file's and its containers' handlers, else the
    // user is asked ("Please insert disk #%d"); Cancel aborts Archive.
    void NewDiskFromArchive(THrvcCompress& Archive, int32_t DiskNumber, std::string& Path);

    std::string fileName_, includeFromDir_, destName_, extractName_, compressedInto_;
    // DestinationPath as the last install step resolved it.
    std::string installedPath_;
    TInstallFileType fileType_ = iftNormal;
    TOverwriteType overwriteMode_ = owAlways;
    bool activeX_ = false, registerAsHelp_ = false, runAfterInstall_ = false, updateDLLCounter_ = false;
    int32_t uniqueId_ = 0;
    int32_t size_ = 0;
    int32_t compressedSize_ = 0;
    TDateTime date_ = 0;
    std::string version_;
    bool replacedAtReboot_ = false;
    int32_t state_ = 0;
    int32_t buildState_ = 0;
    bool netFile_ = false;
    // What this run did with the file, for the uninstall log.
    bool written_ = false;
    bool counted_ = false;
};

class TInstallFile : public TCustomInstallFile {
public:
    using TCustomInstallFile::TCustomInstallFile;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// Every live file component, and the files whose registration is retried
// after the run.
std::vector<TCustomInstallFile*>& InstallFiles();
std::vector<TCustomInstallFile*>& RegistrationRetries();
