// A file of the install tree: it decides by its overwrite rule, replaces a
// file in use at the next start, registers itself and logs what it wrote for
// the uninstaller.
#pragma once

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TFileRelated.h"
#include "platform/rtl/DateTime.h"

#include <memory>
#include <optional>
#include <vector>

class THrvcCompress;
class TFileContainer;

class IECustomInstallFile : public IException {
public:
    using IException::IException;
};
class IECustomInstallFileList : public IException {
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
    // Begins the file's part in an install run: forgets what the last run
    // wrote, and gives the entry in the uninstall log of Key (the product's,
    // empty without one) that installing it will write when the install is
    // foreseen (the file is included, has a destination and is to be
    // installed there).
    std::optional<TLogEntry> ForeseeInstall(const std::string& Key);
    // Whether the last install run put Entry into the uninstall log for the
    // file: it wrote the file (or raised its shared count) where Entry says.
    bool Logged(const TLogEntry& Entry) const;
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
    static bool IsFileNameAlone(const std::string& Value);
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
    std::string SharedCountName();
    bool SharedCountExists();
    // Logs the destination path in the product's uninstall log (once).
    void LogInstalledFile();
    void AppendUninstallLogEntry(const std::string& Key);
    // The text of the file's entry in the uninstall log, for the file at Path.
    std::string LogEntryText(const std::string& Path) const;
    // The entry that logs the file at Path in the uninstall log of Key (no
    // subkey when no files log takes it).
    TLogEntry LogEntryOf(const std::string& Key, const std::string& Path) const;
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

// Every live file component, and the files whose registration is retried
// after the run.
std::vector<TCustomInstallFile*>& InstallFiles();
std::vector<TCustomInstallFile*>& RegistrationRetries();
