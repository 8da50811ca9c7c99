// A node of the install tree backed by an archive: its archive file (or the
// path specifier that names it) and the net location its archive is
// downloaded from.
#pragma once

#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/types_Harvicor.h"

#include <functional>
#include <string>

class TCustomInstallFile;
class TCustomNetInstallLocation;

class IEFileRelated : public IException {
public:
    using IException::IException;
};

using TInstallFileNotifyEvent = std::function<void(TCustomInstallFile* InstallFile)>;
using TInstallFileStatusEvent =
    std::function<void(TCustomInstallFile* InstallFile, int32_t FilePercentDone, int32_t TotalPercentDone)>;
using TInstallFileNewDiskEvent =
    std::function<void(TCustomInstallFile* InstallFile, int32_t NewDisk, std::string& Path)>;
using TAfterInstallObjectsEvent = std::function<void(TInstallContainer* Container, bool WasAborted)>;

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
