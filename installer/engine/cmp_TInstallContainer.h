// The install tree: every node is a TInstallContainer. Notifications (negative
// codes) go down from a node to its receiver children (kind id 9000); status
// codes (1001..1016) climb from files to their containers. Each node runs in
// the same seven steps; only the install-content step differs by class.
#pragma once

#include "installer/engine/HrvcFileHeaders.h"
#include "installer/engine/cmp_TTranslator.h"
#include "platform/classes/core/Component.h"
#include "platform/classes/core/PropertyTable.h"
#include "platform/rtl/Lists.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCustomPathSpecifier;
class TInstallContainer;

class IEInstallContainer : public IException {
public:
    using IException::IException;
};
class IEContainerList : public IException {
public:
    using IException::IException;
};

enum TInstallType : uint8_t { itFull, itDefault, itCompact, itAlways, itCustom };
// A set of install types: bit n stands for TInstallType n.
using TInstallTypes = uint8_t;
constexpr TInstallTypes InstallTypeBit(TInstallType Type)
{
    return static_cast<TInstallTypes>(1u << Type);
}
const TEnumType& InstallTypeType();

// Kind ids of the node classes; 9000 marks a notification receiver.
constexpr int32_t kFileContainerKind = 1000;
constexpr int32_t kInstallFileKind = 2000;
constexpr int32_t kReceiverKind = 9000;

// Notifications, sent down to receiver children.
constexpr int32_t ncContainerBeforeInstall = -999;
constexpr int32_t ncFileStatus = -998;
constexpr int32_t ncReplacing = -997;
constexpr int32_t ncCloseCopyPages = -996;
constexpr int32_t ncGoodInstall = -995;
constexpr int32_t ncBadInstall = -994;
constexpr int32_t ncNewDisk = -993;
constexpr int32_t ncSelectFileGroups = -992;
constexpr int32_t ncSelectLinkFolder = -991;
constexpr int32_t ncContainerBeforeProcess = -990;
constexpr int32_t ncContainerAfterProcess = -989;
constexpr int32_t ncDownloadStatus = -988;
constexpr int32_t ncReboot = -987;
constexpr int32_t ncStartPhase1 = -986;
constexpr int32_t ncBeforeReadArchiveInfo = -984;
constexpr int32_t ncAfterReadArchiveInfo = -983;
constexpr int32_t ncWelcome = -982;
constexpr int32_t ncStartPhase4 = -981;
constexpr int32_t ncBeforeInstall = -980;
constexpr int32_t ncAfterGoodInstall = -979;
constexpr int32_t ncAfterBadInstall = -978;
constexpr int32_t ncStartPhase5 = -977;
constexpr int32_t ncStartPhase2 = -976;
constexpr int32_t ncStartPhase3 = -975;
constexpr int32_t ncPushStatus = -974;
constexpr int32_t ncPopStatus = -973;

// Status codes, passed up to the container.
constexpr int32_t scAfterInstall = 1001;
constexpr int32_t scBeforeInstall = 1002;
constexpr int32_t scReplacing = 1003;
constexpr int32_t scBeforeCompress = 1004;
constexpr int32_t scAfterCompress = 1005;
constexpr int32_t scBeforeCopy = 1006;
constexpr int32_t scAfterCopy = 1007;
constexpr int32_t scStatus = 1008;
constexpr int32_t scStatusCompress = 1009;
constexpr int32_t scStatusCopy = 1010;
constexpr int32_t scNewDisk = 1011;
constexpr int32_t scBeforeProcess = 1012;
constexpr int32_t scAfterProcess = 1013;
constexpr int32_t scDataReceived = 1014;
constexpr int32_t scSkipped = 1015;
constexpr int32_t scKept = 1016;

// Parameter objects: the sender makes one, broadcasts it and frees it.
class TMessageParameter : public TObject {
public:
    std::string ClassName() const override { return "TMessageParameter"; }
    std::string Message;
};

class TDiskParameter : public TObject {
public:
    std::string ClassName() const override { return "TDiskParameter"; }
    int32_t DiskNumber = 0;
    std::string Path;
};

class TFileStatusParameter : public TObject {
public:
    std::string ClassName() const override { return "TFileStatusParameter"; }
    int32_t BytesDone = 0;
    int32_t FilePercentDone = 0;
    std::string FileName;
    TlzhFileStats Status;
    int32_t TotalBytesDone = 0;
    int32_t TotalPercentDone = 0;
};

class TDownloadStatusParameter : public TObject {
public:
    std::string ClassName() const override { return "TDownloadStatusParameter"; }
    int32_t Bytes = 0;
    std::string FileName;
    int32_t FileSize = 0;
    int32_t TotalBytes = 0;
    int32_t PercentDone = 0;
};

using TInstallContainerNotifyEvent = std::function<void(TInstallContainer* Container)>;

class TInstallContainer : public TComponent {
public:
    explicit TInstallContainer(TComponent* AOwner);
    ~TInstallContainer() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Include() const { return include_; }
    void SetInclude(bool Value) { include_ = Value; }
    bool Installed() const { return installed_; }
    TInstallTypes InstallTypes() const { return installTypes_; }
    // Empty, or adding itAlways, gives [itAlways]; otherwise itAlways goes
    // when anything else remains.
    virtual void SetInstallTypes(TInstallTypes Value);
    TInstallType SelectedInstallType() const { return selectedType_; }
    // Selects Type on this node and every descendant.
    void SelectInstallType(TInstallType Type);
    const std::string& DestDir() const { return destDir_; }
    virtual void SetDestDir(const std::string& Value) { destDir_ = Value; }
    TCustomPathSpecifier* DestDirType() const { return destDirType_; }
    virtual void SetDestDirType(TCustomPathSpecifier* Value);
    int32_t Order() const { return order_; }
    void SetOrder(int32_t Value);

    TInstallContainerNotifyEvent OnBeforeProcess;
    TInstallContainerNotifyEvent OnAfterProcess;
    TInstallContainerNotifyEvent BeforeInstallHook;

    // IEInstallContainer unless the class declares one.
    virtual int32_t KindId() const;
    // The path DestDirType gives for this node followed by DestDir, without a
    // trailing backslash.
    virtual std::string DestinationDirectory();

    int32_t ChildCount() const { return static_cast<int32_t>(children_.size()); }
    TInstallContainer* Child(int32_t Index) const;
    int32_t ChildCountOfKind(int32_t Kind) const;
    TInstallContainer* ChildOfKind(int32_t Index, int32_t Kind) const;
    // Frees every child of that kind id.
    void FreeChildrenOfKind(int32_t Kind);
    virtual void AddChild(TInstallContainer* Child);
    virtual void RemoveChild(TInstallContainer* Child);
    // Tells this node that Node goes away.
    virtual void RemoveContainer(TInstallContainer* Node);

    // Calls Notify on each direct child of kind 9000, in child order.
    void Broadcast(TInstallContainer* Sender, int32_t Code, TObject* Parameter);
    virtual void Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter);
    void PushStatus(const std::string& Message);
    void PopStatus();
    virtual void DoInformationEventControl(TInstallContainer* Sender, int32_t Code, TObject* Parameter);

    // The seven steps of a node's run; EAbort ends it silently.
    void Run();
    virtual bool IsIncluded() const;
    // Whether the node runs as a child of a running node.
    virtual bool TakesPartInRun() const { return KindId() != kReceiverKind; }
    virtual void ContinueAfterReboot() {}
    virtual void WriteUninstallLog(const std::string& Key);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void InstallContent();
    void SetInstalled(bool Value) { installed_ = Value; }
    bool Loading() const { return ComponentState().Contains(csLoading); }

private:
    int32_t InsertionIndex(const TInstallContainer* Child) const;
    void Renumber();
    void RunSteps();
    // The children of kind 9000, in child order; found again after the
    // children change.
    const std::vector<TInstallContainer*>& Receivers();

    std::vector<TInstallContainer*> children_;
    std::vector<TInstallContainer*> receivers_;
    bool receiversKnown_ = false;
    bool include_ = true;
    bool installed_ = false;
    TInstallTypes installTypes_ = InstallTypeBit(itAlways);
    TInstallType selectedType_ = itAlways;
    std::string destDir_;
    TCustomPathSpecifier* destDirType_ = nullptr;
    int32_t order_ = -1;
};

// A node that hangs below another.
class TInstallObject : public TInstallContainer {
public:
    explicit TInstallObject(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TInstallContainer* Container() const { return container_; }
    // Moves the object into Value's child list.
    virtual void SetContainer(TInstallContainer* Value);
    void RemoveContainer(TInstallContainer* Node) override;

protected:
    // A new object at design time hangs below the install component, unless
    // the form being read gives it a Container of its own (or none). True
    // when it was attached.
    bool AttachToInstall();
    void Loaded() override;

private:
    TInstallContainer* container_ = nullptr;
    bool containerSet_ = false;
    bool attached_ = false;
};

// Every live install container.
class TInstallContainerList : public TList {
public:
    std::string ClassName() const override { return "TInstallContainerList"; }
    // IEContainerList for nil.
    int32_t Add(TInstallContainer* Container);
    TInstallContainer* Containers(int32_t Index) const { return static_cast<TInstallContainer*>(Items(Index)); }
};

TInstallContainerList& InstallContainers();

// The registry key of a product's uninstall information.
std::string UninstallKey(const std::string& ProductName);
// The uninstall key of the running install's product, its missing parent
// keys logged in it; empty without an install component.
std::string ProductLogKey();
// Makes Folder with its missing parents, logged as the product's own first
// when an install runs; false when a folder can't be made.
bool ForceInstallDirectories(const std::string& Folder);
