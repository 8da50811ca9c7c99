/*
 * Runs the wizard's page components, their dialog managers and the page form registries. An
 * install notification reaches TDialogManager::Notify, which, when the code matches the manager's
 * type, runs every page of its phase in a TBaseFormContainer host. It opens modeless copy forms on
 * the first status and forwards later statuses to them, or shows the next-disk form. A
 * TBaseInstallDlg without a manager instead runs Execute on its own notification: ShowDialog
 * creates the form, AssignDialogProperties configures it, and the form is shown modally.
 * TheCurrentManager is the shared state, holding the running manager while Execute or
 * ShowChangeDisk runs.
 */
#include "installer/wizard/dlgcmp_TBaseDlg.h"

#include "installer/engine/cmp_TCustomInstallFile.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/exceptions_Harvicor.h"
#include "installer/wizard/dlgcmp_TBaseContainer.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/Format.h"
#include "platform/win/user/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// The comma expression lets the metaclass registration run as a namespace-scope initializer during
// static initialization.
const bool Registered = (RegisterClass(TDialogManager::StaticClass()), true);

// Read through CurrentDialogManager; only TCurrentManagerScope writes it, so nested scopes restore
// the outer manager in reverse order.
TDialogManager* TheCurrentManager = nullptr;

// Sets the current manager for as long as it lives, then the one before.
class TCurrentManagerScope {
public:
    explicit TCurrentManagerScope(TDialogManager* Manager) : previous_(TheCurrentManager)
    {
        TheCurrentManager = Manager;
    }
    ~TCurrentManagerScope() { TheCurrentManager = previous_; }
    // Copying is refused so that no second destructor can restore the previous manager a second
    // time.
    TCurrentManagerScope(const TCurrentManagerScope&) = delete;
    TCurrentManagerScope& operator=(const TCurrentManagerScope&) = delete;

private:
    TDialogManager* previous_;
};

// A plain exception whose text goes through the translator.
Exception TranslatedError(const std::string& Fmt, std::initializer_list<TVarRec> Args = {})
{
    return Exception(Format(TranslateText(Fmt), Args));
}

// Half the screen minus half the form, rounded to nearest under the default mode. Example: screen
// 1024, size 478 gives 512 - 239 = 273; screen 768, size 395 gives 384 - 197.5 = 186.5, which
// rounds to the even 186.
int32_t CentreOf(int32_t ScreenSize, int32_t Size)
{
    return static_cast<int32_t>(std::nearbyint(ScreenSize / 2.0 - Size / 2.0));
}

// The [file, disk parameter] list of a next-disk notification; the error of
// a parameter that is no such list.
TList* StatusList(TObject* Parameter)
{
    if (!Parameter)
        throw TranslatedError("The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form");
    auto* List = dynamic_cast<TList*>(Parameter);
    if (!List)
        throw TranslatedError("TChangeDiskDlg--PO is not a TList object");
    // Items beyond the first two are ignored.
    if (List->Count() < 2)
        throw TranslatedError("TChangeDiskDlg--Not engouh parameters for status event");
    return List;
}

} // namespace

// The names are published for the ManagerType property and must stay in the enum's declaration
// order.
const TEnumType& ManagerTypeType()
{
    static const TEnumType Type("TManagerType",
                                {"dmBeforeInstall", "dmAfterGoodInstall", "dmAfterBadInstall", "dmDuringCopyFiles",
                                 "dmChangeDisk", "dmReboot"});
    return Type;
}

// Also in declaration order, which PlaceDialog's modulo and division arithmetic depends on.
const TEnumType& HarvicorDialogPositionType()
{
    static const TEnumType Type("THarvicorDialogPosition",
                                {"hdpCenterLeft", "hdpCenter", "hdpCenterRight", "hdpBottomLeft", "hdpBottomCenter",
                                 "hdpBottomRight", "hdpTopLeft", "hdpTopCenter", "hdpTopRight"});
    return Type;
}

POINT PlaceDialog(THarvicorDialogPosition Position, int32_t Width, int32_t Height, int32_t RelativeLeftOffset,
                  int32_t RelativeTopOffset)
{
    // Falls back to the system metrics when the Screen object does not exist.
    const int32_t ScreenWidth = Screen ? Screen->Width() : GetSystemMetrics(SM_CXSCREEN);
    const int32_t ScreenHeight = Screen ? Screen->Height() : GetSystemMetrics(SM_CYSCREEN);
    // The enum is a 3x3 grid read row by row. Example: hdpBottomRight = 5 gives column 2 and row
    // 1.
    const int32_t Column = Position % 3; // 0 left, 1 centre, 2 right
    const int32_t Row = Position / 3;    // 0 centre, 1 bottom, 2 top
    POINT Place{};
    // In the right column the offset is measured from the right edge, so a positive value moves
    // the form inward. Example: screen 1024, width 478, offset 10 gives x = 536.
    if (Column == 0)
        Place.x = RelativeLeftOffset;
    else if (Column == 1)
        Place.x = CentreOf(ScreenWidth, Width) + RelativeLeftOffset;
    else
        Place.x = ScreenWidth - Width - RelativeLeftOffset;
    // The bottom row also subtracts a caption's height, so the form sits that much above the
    // screen's lower edge.
    if (Row == 0)
        Place.y = CentreOf(ScreenHeight, Height) + RelativeTopOffset;
    else if (Row == 1)
        Place.y = ScreenHeight - GetSystemMetrics(SM_CYCAPTION) - Height - RelativeTopOffset;
    else
        Place.y = RelativeTopOffset;
    return Place;
}

POINT TDialogPlacement::Place() const
{
    return PlaceDialog(position_, width_, height_, relativeLeftOffset_, relativeTopOffset_);
}

// TCustomBaseInstallDlg

TCustomBaseInstallDlg::TCustomBaseInstallDlg(TComponent* AOwner)
    : TInstallObject(AOwner), themeBitmap_(std::make_unique<TPicture>())
{
}

// Leaves the manager's list so the manager never holds a dangling page.
TCustomBaseInstallDlg::~TCustomBaseInstallDlg()
{
    if (dialogManager_)
        dialogManager_->RemoveDialog(this);
}

// Each published default matches its field's initializer. DialogManager and ThemeBitmap go through
// lambdas so that the virtual setters run.
const TMetaClass& TCustomBaseInstallDlg::StaticClass()
{
    using C = TCustomBaseInstallDlg;
    static const TMetaClass Class =
        TClassBuilder<C>("TCustomBaseInstallDlg", &TInstallObject::StaticClass())
            .Boolean("AutoSetFont", &C::AutoSetFont, &C::SetAutoSetFont)
            .Default(true)
            .Boolean("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate)
            .Default(true)
            .Component("DialogManager", &C::DialogManager, [](C& D, TDialogManager* V) { D.SetDialogManager(V); })
            .Integer("Order", &C::Order, &C::SetOrder)
            .Default(0)
            .Boolean("OverrideMainTranslator", &C::OverrideMainTranslator, &C::SetOverrideMainTranslator)
            .Default(false)
            .Object("ThemeBitmap", &C::ThemeBitmap, [](C& D, TPicture* V) { D.SetThemeBitmap(V); })
            .Enum("TranslateIntoLanguage", HrvcLanguageType(), &C::TranslateIntoLanguage, &C::SetTranslateIntoLanguage)
            .Default(hlUser)
            .Event("OnBeforeExecute", &C::OnBeforeExecute)
            .Event("OnAfterExecute", &C::OnAfterExecute)
            .Build();
    return Class;
}

void TCustomBaseInstallDlg::SetDialogManager(TDialogManager* Value)
{
    // No early return for the same manager: the default found at
    // construction is not in its manager's list yet; removing first keeps
    // the page there once.
    if (dialogManager_)
        dialogManager_->RemoveDialog(this);
    dialogManager_ = Value;
    if (Value)
        Value->AddDialog(this);
}

// The free notification lets Notification clear dialog_ when the form is destroyed. Assigning the
// same form again keeps currentLanguage_.
void TCustomBaseInstallDlg::SetDialog(TBaseHarvicorForm* Value)
{
    if (dialog_)
        dialog_->RemoveFreeNotification(this);
    // A new form holds its stored texts, which are English.
    if (Value && Value != dialog_)
        currentLanguage_ = hlEnglish;
    dialog_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

// ShowDialog's Form.reset() reaches this, so Dialog() is null once the form is gone.
void TCustomBaseInstallDlg::Notification(TComponent* AComponent, TOperation Operation)
{
    TInstallObject::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dialog_)
        dialog_ = nullptr;
}

// Copies the picture's contents; the component keeps owning its own TPicture and Value stays the
// caller's.
void TCustomBaseInstallDlg::SetThemeBitmap(TPicture* Value)
{
    themeBitmap_->Assign(Value);
}

// The departing manager is only forgotten here, not asked to edit its list.
void TCustomBaseInstallDlg::RemoveContainer(TInstallContainer* Node)
{
    TInstallObject::RemoveContainer(Node);
    if (Node == dialogManager_)
        dialogManager_ = nullptr;
}

// TranslateWizardForm is given the form's current language and returns the language it left the
// texts in. This is what keeps repeated calls from translating twice.
void TCustomBaseInstallDlg::Translate()
{
    if (dialog_)
        currentLanguage_ = TranslateWizardForm(
            dialog_, {autoSetFont_, autoTranslate_, overrideMainTranslator_, translateInto_}, currentLanguage_);
}

// Requires a form; Translate runs last so that the font and language settings are already on the
// form. Only wizard pages (TBaseInstallForm) learn their component.
void TCustomBaseInstallDlg::AssignDialogProperties()
{
    if (!dialog_)
        throw TranslatedError("Cannot AssignDialogProperties for %s because the Dialog is Nil", {Name()});
    dialog_->SetAutoSetFont(autoSetFont_);
    dialog_->SetAutoTranslate(autoTranslate_);
    dialog_->SetContainer(Container());
    dialog_->SetOverrideMainTranslator(overrideMainTranslator_);
    dialog_->SetTranslateIntoLanguage(translateInto_);
    if (auto* Page = dynamic_cast<TBaseInstallForm*>(dialog_))
        Page->SetPageComponent(this);
    Translate();
}

// Without a form the page counts as passed. The form is destroyed before its result is checked, so
// an abort never leaves it alive; any result other than mrOk raises EAIUserAbort.
bool TCustomBaseInstallDlg::ShowDialog()
{
    if (!HasDialog())
        return true;
    std::unique_ptr<TBaseHarvicorForm> Form(static_cast<TBaseHarvicorForm*>(DialogClass().CreateInstance(Application)));
    SetDialog(Form.get());
    AssignDialogProperties();
    const TModalResult Result = Form->ShowModal();
    Form.reset();
    if (Result != mrOk)
        throw EAIUserAbort();
    return true;
}

// An EAbort from OnBeforeExecute or the dialog returns False and skips OnAfterExecute.
bool TCustomBaseInstallDlg::Execute()
{
    bool Result = false;
    try {
        if (OnBeforeExecute)
            OnBeforeExecute(this);
        Result = ShowDialog();
    } catch (const EAbort&) {
        return false;
    }
    try {
        // Processing pending messages lets the screen repaint after the form closed, before
        // OnAfterExecute runs.
        if (Application)
            Application->ProcessMessages();
        if (OnAfterExecute)
            OnAfterExecute(this);
    } catch (const EAbort&) {
    }
    return Result;
}

// TBaseInstallDlg

TBaseInstallDlg::TBaseInstallDlg(TComponent* AOwner) : TCustomBaseInstallDlg(AOwner), page_{}
{
}

TBaseInstallDlg::TBaseInstallDlg(TComponent* AOwner, const TPageDescription& Page)
    : TCustomBaseInstallDlg(AOwner), page_(Page)
{
    SetOrder(Page.Order);
    // A page without a manager kind is not registered, so it is never one of a host's pages.
    if (Page.FormClass && Page.ManagerKind) {
        PageFormsOf(*Page.FormClass).Add(*Page.FormClass, this);
        // The manager found may be null. It is set without entering the manager's list, which
        // SetDialogManager later corrects.
        SetDefaultDialogManager(FindDialogManager(*Page.ManagerKind));
    }
}

TBaseInstallDlg::~TBaseInstallDlg()
{
    // Removes exactly the entry the constructor added, under the same condition.
    if (page_.FormClass && page_.ManagerKind)
        PageFormsOf(*page_.FormClass).Remove(*page_.FormClass, this);
}

const TMetaClass& TBaseInstallDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBaseInstallDlg>("TBaseInstallDlg", &TCustomBaseInstallDlg::StaticClass()).Build();
    return Class;
}

// A bare TBaseInstallDlg has no form class to create.
const TMetaClass& TBaseInstallDlg::DialogClass() const
{
    if (!page_.FormClass)
        throw EAbstractError("Abstract Error");
    return *page_.FormClass;
}

void TBaseInstallDlg::AssignDialogProperties()
{
    TCustomBaseInstallDlg::AssignDialogProperties();
    // Only stock pages change their buttons; FormControl yields null for a missing or mistyped
    // control, so absent buttons are skipped.
    if (!page_.FormClass)
        return;
    if (auto* Back = FormControl<TControl>(*Dialog(), "BackBtn"))
        Back->SetVisible(false);
    // mrOk makes either button close the modal form with the result ShowDialog requires.
    for (const char* Name : {"ProceedBtn", "FinishBtn"})
        if (auto* Button = FormControl<TButton>(*Dialog(), Name))
            Button->SetModalResult(mrOk);
    ShowThemePicture(*Dialog(), ThemeBitmap());
}

void TBaseInstallDlg::SetButtonsWithoutBack()
{
    // The form's SetButtons may show BackBtn, so it is hidden afterwards.
    Dialog()->SetButtons();
    if (auto* Back = FormControl<TControl>(*Dialog(), "BackBtn"))
        Back->SetVisible(false);
}

void TBaseInstallDlg::Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    TCustomBaseInstallDlg::Notify(Sender, Code, Parameter);
    // With a manager the page is shown only by the manager's host, never on this notification.
    if (!DialogManager() && page_.OwnNotification != 0 && Code == page_.OwnNotification)
        Execute();
}

// TDialogManager

TDialogManager::TDialogManager(TComponent* AOwner) : TInstallObject(AOwner), TDialogPlacement(478, 395, hdpCenter, 0)
{
}

TDialogManager::~TDialogManager()
{
    // Each page forgets the manager directly, because RemoveDialog would erase from dialogs_ while
    // it is being iterated.
    CloseCopyForms();
    for (TCustomBaseInstallDlg* Dialog : dialogs_)
        Dialog->ForgetDialogManager();
}

const TMetaClass& TDialogManager::StaticClass()
{
    using M = TDialogManager;
    static const TMetaClass Class = [] {
        TClassBuilder<M> Builder("TDialogManager", &TInstallObject::StaticClass());
        Builder.Enum("ManagerType", ManagerTypeType(), &M::ManagerType, &M::SetManagerType).Default(dmBeforeInstall);
        // The published defaults 478 x 395, centred, offset 0, match the constructor's values.
        return TDialogPlacement::Publish(Builder, 478, 395, hdpCenter, 0).Build();
    }();
    return Class;
}

// Duplicates are not checked, which is why SetDialogManager removes a page before adding it.
void TDialogManager::AddDialog(TCustomBaseInstallDlg* Dialog)
{
    if (!Dialog)
        throw TranslatedError("Cannot add a NIL Dialog to the Dialog Manager %s", {Name()});
    dialogs_.push_back(Dialog);
}

void TDialogManager::RemoveDialog(TCustomBaseInstallDlg* Dialog)
{
    // Removes every occurrence; a page that is not in the list leaves it unchanged.
    std::erase(dialogs_, Dialog);
}

void TDialogManager::RemoveContainer(TInstallContainer* Node)
{
    TInstallObject::RemoveContainer(Node);
    if (auto* Dialog = dynamic_cast<TCustomBaseInstallDlg*>(Node))
        RemoveDialog(Dialog);
}

void TDialogManager::Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    TInstallObject::Notify(Sender, Code, Parameter);
    switch (Code) {
    case ncBeforeInstall:
    case ncAfterGoodInstall:
    case ncAfterBadInstall:
    case ncReboot: {
        // Only the pairing of the code with this manager's type runs pages. Example:
        // ncAfterBadInstall runs only a dmAfterBadInstall manager.
        static constexpr std::pair<int32_t, TManagerType> Phases[] = {{ncBeforeInstall, dmBeforeInstall},
                                                                      {ncAfterGoodInstall, dmAfterGoodInstall},
                                                                      {ncAfterBadInstall, dmAfterBadInstall},
                                                                      {ncReboot, dmReboot}};
        for (const auto& [PhaseCode, Kind] : Phases)
            if (PhaseCode == Code && Kind == managerType_)
                Execute();
        break;
    }
    case ncFileStatus:
    case ncDownloadStatus:
        if (managerType_ == dmDuringCopyFiles)
            ShowStatus(Parameter, Code == ncDownloadStatus);
        break;
    case ncCloseCopyPages:
        if (managerType_ == dmDuringCopyFiles)
            CloseCopyForms();
        break;
    case ncNewDisk:
        if (managerType_ == dmChangeDisk)
            ShowChangeDisk(Parameter);
        break;
    default: break;
    }
}

// The host is owned here, so it is destroyed on every exit, including a throw.
void TDialogManager::Execute()
{
    TCurrentManagerScope Current(this);
    std::unique_ptr<TBaseFormContainer> Host(new TBaseFormContainer(Application));
    Host->SetPosition(poDesigned);
    Host->SetHeight(Height());
    Host->SetWidth(Width());
    Host->PlaceForm(Position(), RelativeLeftOffset(), RelativeTopOffset());
    // Pages that all pass themselves over would leave the user no button.
    if (Host->LoadPages() == 0 || !Host->HasPageToShow())
        return;
    const TModalResult Result = Host->ShowModal();
    // Any other result, including a cancel that is not mrAbort, returns normally.
    if (Result == mrAbort)
        throw EAIUserAbort();
    if (Application && Application->MainForm())
        Application->MainForm()->Invalidate();
    if (Application)
        Application->ProcessMessages();
}

// The Download flag picks the required type; the other pointer stays null from its dynamic_cast,
// as each form's ShowStatus expects.
void TDialogManager::ShowStatus(TObject* Parameter, bool Download)
{
    if (!Parameter)
        throw CreateFmt<IException>("%s got a nil PO parameter", {Name()});
    auto* FileStatus = dynamic_cast<TFileStatusParameter*>(Parameter);
    auto* DownloadStatus = dynamic_cast<TDownloadStatusParameter*>(Parameter);
    if (!Download && !FileStatus)
        throw CreateFmt<IException>("The PO object passed to %s is not a TFileStatusParameter object", {Name()});
    if (Download && !DownloadStatus)
        throw CreateFmt<IException>("The PO object passed to %s is not a TDownloadStatusParameter object", {Name()});
    // When no registered form belongs to this manager the list stays empty, so every status tries
    // to open the forms again.
    if (copyForms_.empty())
        OpenCopyForms();
    // Iterates over a copy, because a form destroyed during its ShowStatus is erased from
    // copyForms_ by Notification.
    for (TBaseDuringCopyForm* Form : std::vector<TBaseDuringCopyForm*>(copyForms_))
        Form->ShowStatus(FileStatus, DownloadStatus);
}

void TDialogManager::OpenCopyForms()
{
    TPageFormList& Entries = DuringCopyForms();
    for (int32_t I = 0; I < Entries.Count(); ++I) {
        const TPageFormEntry Entry = Entries.Items(I);
        std::unique_ptr<TBaseDuringCopyForm> Form(
            static_cast<TBaseDuringCopyForm*>(Entry.FormClass->CreateInstance(Application)));
        // A form whose own manager is another one is destroyed at once by the unique_ptr.
        if (Form->DialogManager() != this)
            continue;
        Form->SetPageComponent(Entry.Component);
        // Only a component that is also a TDialogPlacement sets the bounds; otherwise the form
        // keeps its own.
        if (auto* Placement = dynamic_cast<TDialogPlacement*>(Entry.Component)) {
            const POINT Place = Placement->Place();
            Form->SetBounds(Place.x, Place.y, Placement->Width(), Placement->Height());
        }
        Form->SetButtons();
        Form->TranslateForm();
        Form->Show();
        Form->FreeNotification(this);
        // Ownership moves from the unique_ptr to copyForms_ only after the form is listed.
        copyForms_.push_back(Form.release());
    }
}

void TDialogManager::CloseCopyForms()
{
    std::vector<TBaseDuringCopyForm*> Forms;
    // Emptying the member first means no destruction or notification alters the vector being
    // looped over.
    Forms.swap(copyForms_);
    for (TBaseDuringCopyForm* Form : Forms) {
        Form->RemoveFreeNotification(this);
        Form->Close();
        delete Form;
    }
}

void TDialogManager::Notification(TComponent* AComponent, TOperation Operation)
{
    TInstallObject::Notification(AComponent, Operation);
    // Only copy forms can match; any other removed component leaves the list unchanged.
    if (Operation == opRemove)
        std::erase(copyForms_, AComponent);
}

void TDialogManager::ShowChangeDisk(TObject* Parameter)
{
    // Without a next-disk form registered the registry's index error stops
    // the install: the disk can't be changed.
    std::unique_ptr<TBaseChangeDiskForm> Form(
        static_cast<TBaseChangeDiskForm*>(ChangeDiskForms().Items(0).FormClass->CreateInstance(Application)));
    // The scope begins after the form is created and ends on every exit, including the throws
    // below.
    TCurrentManagerScope Current(this);
    // Another manager's form is discarded without reading the parameter.
    if (Form->DialogManager() != this)
        return;
    TList* List = StatusList(Parameter);
    auto* File = dynamic_cast<TCustomInstallFile*>(static_cast<TObject*>(List->Items(0)));
    if (!File)
        throw TranslatedError("TChangeDiskDlg says bad first parameter");
    auto* Disk = dynamic_cast<TDiskParameter*>(static_cast<TObject*>(List->Items(1)));
    if (!Disk)
        throw TranslatedError("TChangeDiskDlg says bad second parameter");
    File->SetTag(1);
    Form->SetDiskParameter(Disk);
    Form->SetButtons();
    Form->TranslateForm();
    // Only mrAbort stops the install; any other result returns.
    if (Form->ShowModal() == mrAbort)
        throw EAIUserAbort();
}

TDialogManager* FindDialogManager(TManagerType Kind)
{
    // Returns the first match in the container list's order that belongs to the current install
    // component, even when several match.
    TInstallContainerList& Nodes = InstallContainers();
    for (int32_t I = 0; I < Nodes.Count(); ++I) {
        auto* Manager = dynamic_cast<TDialogManager*>(Nodes.Containers(I));
        if (Manager && Manager->ManagerType() == Kind && Manager->Container() == CurrentInstall())
            return Manager;
    }
    return nullptr;
}

TDialogManager* CurrentDialogManager()
{
    return TheCurrentManager;
}

// Registries

const TPageFormEntry& TPageFormList::Items(int32_t Index) const
{
    // The list's name is part of the message. Example: Items(0) on an empty change-disk list
    // reports "0 is an invalid index in the BCDFList".
    if (Index < 0 || Index >= Count())
        throw TranslatedError("%d is an invalid index in the " + name_, {Index});
    return entries_[static_cast<size_t>(Index)];
}

void TPageFormList::Add(const TMetaClass& FormClass, TCustomBaseInstallDlg* Component)
{
    // Duplicates are kept, so a pair added twice appears twice.
    entries_.push_back({&FormClass, Component});
}

void TPageFormList::Remove(const TMetaClass& FormClass, TCustomBaseInstallDlg* Component)
{
    // Every entry with both the same class and the same component goes; bare entries match a null
    // Component.
    std::erase_if(entries_, [&](const TPageFormEntry& Entry) {
        return Entry.FormClass == &FormClass && Entry.Component == Component;
    });
}

void TPageFormList::AddBare(const TMetaClass& FormClass)
{
    // A class withdrawn earlier is never added bare, which makes the two unit starts independent
    // of order.
    if (std::find(withdrawn_.begin(), withdrawn_.end(), &FormClass) == withdrawn_.end())
        Add(FormClass, nullptr);
}

void TPageFormList::WithdrawBare(const TMetaClass& FormClass)
{
    // Recorded before removal, so both an earlier and a later AddBare of the class end with no
    // bare entry.
    withdrawn_.push_back(&FormClass);
    Remove(FormClass, nullptr);
}

TBIFList& BeforeInstallForms()
{
    // Function-local statics exist on first use, so units starting in any order register into
    // lists that already exist.
    static TBIFList List("BIFList");
    return List;
}

TDCFList& DuringCopyForms()
{
    static TDCFList List("DCFList");
    return List;
}

TPageFormList& ChangeDiskForms()
{
    static TPageFormList List("BCDFList");
    return List;
}

// A class that is neither a copy form nor a next-disk form goes to the before-install list.
TPageFormList& PageFormsOf(const TMetaClass& FormClass)
{
    if (FormClass.InheritsFrom(TBaseDuringCopyForm::StaticClass()))
        return DuringCopyForms();
    if (FormClass.InheritsFrom(TBaseChangeDiskForm::StaticClass()))
        return ChangeDiskForms();
    return BeforeInstallForms();
}

bool RegisterPageForm(const TMetaClass& FormClass)
{
    PageFormsOf(FormClass).AddBare(FormClass);
    return true;
}

bool WithdrawPageForm(const TMetaClass& FormClass)
{
    PageFormsOf(FormClass).WithdrawBare(FormClass);
    return true;
}
