// The wizard's page components and the dialog manager. A page component is a
// receiver in the install tree that knows one page form class: it shows its
// form by itself on its own notification, or as one page of its manager's
// host when the manager's phase notification arrives. The registries are how
// page units make their form classes known.
#pragma once

#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/cmp_TTranslator.h"
#include "platform/classes/graphics/Picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TBaseHarvicorForm;
class TBaseDuringCopyForm;
class TDialogManager;

enum TManagerType : uint8_t {
    dmBeforeInstall,
    dmAfterGoodInstall,
    dmAfterBadInstall,
    dmDuringCopyFiles,
    dmChangeDisk,
    dmReboot
};
const TEnumType& ManagerTypeType();

// Rows centre, bottom, top; columns left, centre, right.
enum THarvicorDialogPosition : uint8_t {
    hdpCenterLeft,
    hdpCenter,
    hdpCenterRight,
    hdpBottomLeft,
    hdpBottomCenter,
    hdpBottomRight,
    hdpTopLeft,
    hdpTopCenter,
    hdpTopRight
};
const TEnumType& HarvicorDialogPositionType();

// Where and how large a manager's host or a copy form is shown.
class TDialogPlacement {
public:
    TDialogPlacement(int32_t Width, int32_t Height, THarvicorDialogPosition Position, int32_t RelativeTopOffset)
        : width_(Width), height_(Height), position_(Position), relativeTopOffset_(RelativeTopOffset)
    {
    }
    virtual ~TDialogPlacement() = default;

    int32_t Height() const { return height_; }
    void SetHeight(int32_t Value) { height_ = Value; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t Value) { width_ = Value; }
    THarvicorDialogPosition Position() const { return position_; }
    void SetPosition(THarvicorDialogPosition Value) { position_ = Value; }
    int32_t RelativeLeftOffset() const { return relativeLeftOffset_; }
    void SetRelativeLeftOffset(int32_t Value) { relativeLeftOffset_ = Value; }
    int32_t RelativeTopOffset() const { return relativeTopOffset_; }
    void SetRelativeTopOffset(int32_t Value) { relativeTopOffset_ = Value; }

    // The top left corner of a form of this size on the screen.
    POINT Place() const;
    // Publishes the five properties on a class builder of a derived class.
    template <class Builder>
    static Builder& Publish(Builder& Class, int32_t DefaultWidth, int32_t DefaultHeight,
                            THarvicorDialogPosition DefaultPosition, int32_t DefaultTopOffset);

private:
    int32_t width_;
    int32_t height_;
    THarvicorDialogPosition position_;
    int32_t relativeLeftOffset_ = 0;
    int32_t relativeTopOffset_;
};

// Where a form Width x Height goes on the screen: the columns left, centre
// and right, the rows centre, bottom (above a caption's height) and top.
POINT PlaceDialog(THarvicorDialogPosition Position, int32_t Width, int32_t Height, int32_t RelativeLeftOffset,
                  int32_t RelativeTopOffset);

class TCustomBaseInstallDlg : public TInstallObject {
public:
    explicit TCustomBaseInstallDlg(TComponent* AOwner);
    ~TCustomBaseInstallDlg() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool AutoSetFont() const { return autoSetFont_; }
    void SetAutoSetFont(bool Value) { autoSetFont_ = Value; }
    bool AutoTranslate() const { return autoTranslate_; }
    void SetAutoTranslate(bool Value) { autoTranslate_ = Value; }
    TDialogManager* DialogManager() const { return dialogManager_; }
    // Moves the page from the old manager's page list to the new one's.
    virtual void SetDialogManager(TDialogManager* Value);
    // The page's place among its manager's pages (not its place in the tree).
    int32_t Order() const { return pageOrder_; }
    void SetOrder(int32_t Value) { pageOrder_ = Value; }
    bool OverrideMainTranslator() const { return overrideMainTranslator_; }
    void SetOverrideMainTranslator(bool Value) { overrideMainTranslator_ = Value; }
    TPicture* ThemeBitmap() const { return themeBitmap_.get(); }
    virtual void SetThemeBitmap(TPicture* Value);
    THrvcLanguage TranslateIntoLanguage() const { return translateInto_; }
    void SetTranslateIntoLanguage(THrvcLanguage Value) { translateInto_ = Value; }
    // The language the form's texts are in now.
    THrvcLanguage CurrentLanguage() const { return currentLanguage_; }

    TNotifyEvent OnBeforeExecute;
    TNotifyEvent OnAfterExecute;

    // The page form while it exists (forgotten when it is destroyed).
    TBaseHarvicorForm* Dialog() const { return dialog_; }
    void SetDialog(TBaseHarvicorForm* Value);

    int32_t KindId() const override { return kReceiverKind; }
    void RemoveContainer(TInstallContainer* Node) override;

    // Fonts, then texts, of the target language on the form.
    virtual void Translate();
    // Hands the component's settings to its form, then translates it.
    virtual void AssignDialogProperties();
    // Runs the page by itself: True when it ended with OK, False when an
    // EAbort stopped it; any other result raises EAIUserAbort.
    virtual bool Execute();
    virtual bool ShowDialog();
    // The form class to create.
    virtual const TMetaClass& DialogClass() const = 0;
    virtual bool HasDialog() const { return true; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetCurrentLanguage(THrvcLanguage Value) { currentLanguage_ = Value; }
    // Drops the manager without touching its list (it is going away).
    void ForgetDialogManager() { dialogManager_ = nullptr; }
    // Sets the manager found for a page at its construction; the manager's
    // list is left alone.
    void SetDefaultDialogManager(TDialogManager* Value) { dialogManager_ = Value; }

private:
    friend class TDialogManager;

    bool autoSetFont_ = true;
    bool autoTranslate_ = true;
    TDialogManager* dialogManager_ = nullptr;
    int32_t pageOrder_ = 0;
    bool overrideMainTranslator_ = false;
    std::unique_ptr<TPicture> themeBitmap_;
    THrvcLanguage translateInto_ = hlUser;
    THrvcLanguage currentLanguage_ = hlEnglish;
    TBaseHarvicorForm* dialog_ = nullptr;
};

// What a stock page component passes to its base: its form class, the kind
// of manager it defaults to (none: it is never a manager's page), its Order
// and the notification it answers by itself (0 for none).
struct TPageDescription {
    const TMetaClass* FormClass;
    std::optional<TManagerType> ManagerKind;
    int32_t Order;
    int32_t OwnNotification;
};

class TBaseInstallDlg : public TCustomBaseInstallDlg {
public:
    explicit TBaseInstallDlg(TComponent* AOwner);
    ~TBaseInstallDlg() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const TMetaClass& DialogClass() const override;
    // A stock page also hides BackBtn, lets ProceedBtn and FinishBtn end a
    // page shown by itself with OK and gives the form its theme picture.
    void AssignDialogProperties() override;
    // Without a manager the page shows itself on its own notification.
    void Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter) override;

protected:
    // A stock page: registers (form class, itself), takes its Order and the
    // first manager of its kind.
    TBaseInstallDlg(TComponent* AOwner, const TPageDescription& Page);
    const TPageDescription& Page() const { return page_; }
    // The form's SetButtons for a page shown by itself: Back stays hidden.
    void SetButtonsWithoutBack();

private:
    TPageDescription page_;
};

class TDialogManager : public TInstallObject, public TDialogPlacement {
public:
    explicit TDialogManager(TComponent* AOwner);
    ~TDialogManager() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TManagerType ManagerType() const { return managerType_; }
    void SetManagerType(TManagerType Value) { managerType_ = Value; }

    int32_t DialogCount() const { return static_cast<int32_t>(dialogs_.size()); }
    TCustomBaseInstallDlg* Dialogs(int32_t Index) const { return dialogs_.at(Index); }
    int32_t CopyFormCount() const { return static_cast<int32_t>(copyForms_.size()); }
    TBaseDuringCopyForm* CopyForms(int32_t Index) const { return copyForms_.at(Index); }

    int32_t KindId() const override { return kReceiverKind; }
    void Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter) override;
    void RemoveContainer(TInstallContainer* Node) override;

    // The phase: every page of it, one at a time, in the host.
    virtual void Execute();
    // The next-disk form for the notification's [file, disk parameter] list.
    virtual void ShowChangeDisk(TObject* Parameter);
    virtual void AddDialog(TCustomBaseInstallDlg* Dialog);
    virtual void RemoveDialog(TCustomBaseInstallDlg* Dialog);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ShowStatus(TObject* Parameter, bool Download);
    void OpenCopyForms();
    void CloseCopyForms();

    TManagerType managerType_ = dmBeforeInstall;
    std::vector<TCustomBaseInstallDlg*> dialogs_;
    std::vector<TBaseDuringCopyForm*> copyForms_;
};

// The first manager of Kind under the current install component; null when
// there is none.
TDialogManager* FindDialogManager(TManagerType Kind);
// The manager whose Execute or ShowChangeDisk runs now; null otherwise.
TDialogManager* CurrentDialogManager();

// One registered page form class, with the page component that shows it
// (null for a form unit's own entry).
struct TPageFormEntry {
    const TMetaClass* FormClass;
    TCustomBaseInstallDlg* Component;
};
using TBIFEntry = TPageFormEntry;
using TDCFEntry = TPageFormEntry;
using TBCDFEntry = TPageFormEntry;

// The form classes of one kind of page, in registration order. A form unit
// adds its class alone; the matching component unit withdraws that bare
// entry, whichever of the two starts first, so a program with the component
// unit counts the components' entries only.
class TPageFormList {
public:
    explicit TPageFormList(std::string Name) : name_(std::move(Name)) {}
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // "%d is an invalid index in the <list>" for a bad index.
    const TPageFormEntry& Items(int32_t Index) const;
    void Add(const TMetaClass& FormClass, TCustomBaseInstallDlg* Component);
    void Remove(const TMetaClass& FormClass, TCustomBaseInstallDlg* Component);
    // The form unit's own entry.
    void AddBare(const TMetaClass& FormClass);
    // The component unit's start: no bare entry of FormClass from now on.
    void WithdrawBare(const TMetaClass& FormClass);

private:
    std::string name_;
    std::vector<TPageFormEntry> entries_;
    std::vector<const TMetaClass*> withdrawn_;
};
using TBIFList = TPageFormList;
using TDCFList = TPageFormList;

TBIFList& BeforeInstallForms();
TDCFList& DuringCopyForms();
TPageFormList& ChangeDiskForms();
// The list a form class belongs to, by its form base.
TPageFormList& PageFormsOf(const TMetaClass& FormClass);
// A form unit's start: its class alone in its list. Gives true.
bool RegisterPageForm(const TMetaClass& FormClass);
// A component unit's start: the bare entry of FormClass goes. Gives true.
bool WithdrawPageForm(const TMetaClass& FormClass);

template <class Builder>
Builder& TDialogPlacement::Publish(Builder& Class, int32_t DefaultWidth, int32_t DefaultHeight,
                                   THarvicorDialogPosition DefaultPosition, int32_t DefaultTopOffset)
{
    using P = TDialogPlacement;
    return Class.Integer("Height", &P::Height, &P::SetHeight)
        .Default(DefaultHeight)
        .Enum("Position", HarvicorDialogPositionType(), &P::Position, &P::SetPosition)
        .Default(DefaultPosition)
        .Integer("RelativeLeftOffset", &P::RelativeLeftOffset, &P::SetRelativeLeftOffset)
        .Default(0)
        .Integer("RelativeTopOffset", &P::RelativeTopOffset, &P::SetRelativeTopOffset)
        .Default(DefaultTopOffset)
        .Integer("Width", &P::Width, &P::SetWidth)
        .Default(DefaultWidth);
}
