// Shortcuts in the install tree. Link groups stand for folders of the Start
// menu's Programs folder (the product's main folder and folders in it); links
// make one shortcut each: a shell link ".LNK", an Internet shortcut ".URL" or
// a Program Manager item where the system has no Start menu. A link that
// points at a file or file group is made only when that object was installed.
#pragma once

#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TPathSpecifier.h"

#include <cstdint>
#include <string>

class IEInstallShellLink : public IException {
public:
    using IException::IException;
};
class IEShellLinkGroup : public IException {
public:
    using IException::IException;
};
class IEInstallShellLinkList : public IException {
public:
    using IException::IException;
};

constexpr int32_t kShellLinkGroupKind = 7000;
constexpr int32_t kShellLinkKind = 8000;

enum TMethodType : uint8_t { mtAutoDetect, mtShellLinkInterface, mtProgramManager };
const TEnumType& MethodTypeType();

// The path of the file or file group a link's ObjectLink names.
class TpsObjectLink : public TStandardPathSpecifier {
public:
    explicit TpsObjectLink(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void CheckUsable(TComponent* Object) override;
    std::string GetDescription() const override;
    void GetPath(TComponent* Object, std::string& Path) override;
};

class TCustomShellLinkGroup : public TInstallObject {
public:
    explicit TCustomShellLinkGroup(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    int32_t KindId() const override { return kShellLinkGroupKind; }
    // A group keeps its folder name when it moves.
    void SetContainer(TInstallContainer* Value) override;
    void RemoveContainer(TInstallContainer* Node) override;
    // Creates the group's folder with all its parents.
    void CreateFolder();

protected:
    void InstallContent() override;
};

// The product's folder under the Programs folder; at most one.
class TMainLinkGroup : public TCustomShellLinkGroup {
public:
    explicit TMainLinkGroup(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void SetDestDirType(TCustomPathSpecifier* Value) override;
};

// A folder inside the main group.
class TSubLinkGroup : public TCustomShellLinkGroup {
public:
    explicit TSubLinkGroup(TComponent* AOwner);
    ~TSubLinkGroup() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void SetContainer(TInstallContainer* Value) override;
    void SetDestDirType(TCustomPathSpecifier* Value) override;
};

class TCustomInstallShellLink : public TInstallObject {
public:
    explicit TCustomInstallShellLink(TComponent* AOwner);
    ~TCustomInstallShellLink() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    int32_t KindId() const override { return kShellLinkKind; }

    WORD HotKey() const { return hotKey_; }
    void SetHotKey(WORD Value) { hotKey_ = Value; }
    const std::string& LinkName() const { return linkName_; }
    virtual void SetLinkName(const std::string& Value);
    TMethodType Method() const { return method_; }
    void SetMethod(TMethodType Value) { method_ = Value; }
    TInstallContainer* ObjectLink() const { return objectLink_; }
    virtual void SetObjectLink(TInstallContainer* Value);
    const std::string& ObjectLocation() const { return objectLocation_; }
    virtual void SetObjectLocation(const std::string& Value);
    TCustomPathSpecifier* ObjectLocationType() const { return objectLocationType_; }
    virtual void SetObjectLocationType(TCustomPathSpecifier* Value);
    const std::string& Parameters() const { return parameters_; }
    void SetParameters(const std::string& Value) { parameters_ = Value; }

    // The target: ObjectLocationType's path followed by ObjectLocation, else
    // ObjectLocation without a trailing backslash.
    virtual std::string GetTargetPath();
    // The destination folder + "\" + LinkName.
    std::string LinkFilePath();

    virtual void CreateProgmanItem();
    virtual void CreateShellLinkFile();
    virtual void CreateUrlFile();

    void RemoveContainer(TInstallContainer* Node) override;
    void WriteUninstallLog(const std::string& Key) override;

protected:
    void InstallContent() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Moves the link into Value's children without touching DestDirType.
    void AttachTo(TInstallContainer* Value);

private:
    void PrepareObjectLink();
    void CreateShortcut();
    bool UsesShellLinks() const;
    void SaveShellLink(const std::string& Target, const std::string& Arguments);
    // Logs a link file before it is written, so no kill leaves it unknown to
    // the uninstaller.
    void LogLinkFile(const std::string& Path);

    WORD hotKey_ = 0;
    std::string linkName_;
    TMethodType method_ = mtAutoDetect;
    TInstallContainer* objectLink_ = nullptr;
    std::string objectLocation_;
    TCustomPathSpecifier* objectLocationType_ = nullptr;
    std::string parameters_;
    // The link file or Program Manager item this run made, for the uninstall
    // log; empty when none.
    std::string written_;
};

class TInstallShellLink : public TCustomInstallShellLink {
public:
    using TCustomInstallShellLink::TCustomInstallShellLink;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// A link in the main group.
class TInstallMainLink : public TCustomInstallShellLink {
public:
    explicit TInstallMainLink(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void SetContainer(TInstallContainer* Value) override;
    void SetDestDirType(TCustomPathSpecifier* Value) override;
};

// A link in a sub group.
class TInstallSubLink : public TCustomInstallShellLink {
public:
    explicit TInstallSubLink(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void SetContainer(TInstallContainer* Value) override;
    void SetDestDirType(TCustomPathSpecifier* Value) override;
};

// The live links, the main links and the sub groups.
class TShellLinkList : public TList {
public:
    std::string ClassName() const override { return "TShellLinkList"; }
    explicit TShellLinkList(const char* BlankMessage) : blankMessage_(BlankMessage) {}
    // IEInstallShellLinkList for nil.
    int32_t Add(TObject* Item);

private:
    const char* blankMessage_;
};

TShellLinkList& ShellLinks();
TShellLinkList& MainLinks();
TShellLinkList& SubLinkGroups();
// The one main group; null when there is none.
TMainLinkGroup* MainLinkGroup();
