// A node of the install tree that holds files: it installs, compresses and
// copies its children in child order and turns their status codes into its
// events and progress totals.
#pragma once

#include "installer/engine/cmp_TFileRelated.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <span>

class IEFileContainer : public IException {
public:
    using IException::IException;
};
class IEfcDuplicateFile : public IEFileContainer {
public:
    using IEFileContainer::IEFileContainer;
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
    // Runs the children in blocks, each logged ahead (InstallLoggedAhead).
    void InstallChildren();
    void InstallLoggedAhead(std::span<TInstallContainer* const> Block);
    // Runs Work in busy state State between the process steps; it always
    // ends idle with ncCloseCopyPages.
    void RunBusy(int32_t State, const std::function<void()>& Work);
    // The end of a run: idle, and the copy pages closed (after a failure, a
    // failure to close them does not hide the one that ended the run).
    void EndBusy();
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
