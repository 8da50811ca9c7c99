#include "installer/wizard/ordlg_FileGroupSelect.h"

#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TTranslateControls.h"
#include "platform/classes/Application.h"
#include "platform/classes/Canvas.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"

namespace {

const bool Registered = (BeforeInstallForms().AddBare(TFileGroupSelectForm::StaticClass()), true);

constexpr int32_t kOrder = 50;
constexpr std::size_t kMostDrives = 25;
constexpr int32_t kDriveImage = 0;
constexpr int32_t kWarningImage = 1;
constexpr int32_t kNoStateImage = -1;
constexpr int32_t kTallDrivePanel = 61;
constexpr int32_t kDriveRowHeight = 18;
constexpr int32_t kDrivePanelBase = 25;
constexpr int32_t kColumnGap = 3;
constexpr int32_t kImageSize = 16;

// Sets a flag for a scope.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

template <class T>
T* Place(TWinControl* Parent, const char* Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    auto* Control = new T(Parent->Owner() ? Parent->Owner() : Parent);
    Control->SetName(Name);
    Control->SetBounds(Left, Top, Width, Height);
    Control->SetParent(Parent);
    return Control;
}

TPanel* PlainPanel(TWinControl* Parent, const char* Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    auto* Panel = Place<TPanel>(Parent, Name, Left, Top, Width, Height);
    Panel->SetCaption("");
    Panel->SetBevelOuter(bvNone);
    return Panel;
}

// A panel down one side of Parent, or across its bottom.
TPanel* EdgePanel(TPanel* Parent, const char* Name, TAlign Align, int32_t Size)
{
    TPanel* Panel = PlainPanel(Parent, Name, 0, 0, Size, Size);
    Panel->SetAlign(Align);
    return Panel;
}

template <class T>
T* Translated(TWinControl* Parent, const char* Name, int32_t GLID, const char* Caption, TRect Bounds)
{
    T* Control = Place<T>(Parent, Name, Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
    Control->SetGLID(GLID);
    Control->SetCaption(Caption);
    return Control;
}

// The drive table's pictures: a drive, and a warning sign for a drive that
// lacks room.
void DrawDrive(TCanvas& C)
{
    C.Brush()->SetColor(clSilver);
    C.Pen()->SetColor(clBlack);
    C.Rectangle(1, 5, 15, 12);
    C.Brush()->SetColor(clLime);
    C.FillRect(TRect(11, 9, 13, 10));
    C.Pen()->SetColor(clGray);
    C.MoveTo(3, 7);
    C.LineTo(9, 7);
}

void DrawWarning(TCanvas& C)
{
    C.Brush()->SetColor(clYellow);
    C.Pen()->SetColor(clBlack);
    const TPoint Sign[] = {{7, 1}, {14, 14}, {1, 14}, {7, 1}};
    C.Polyline(Sign);
    for (int32_t Y = 3; Y < 14; ++Y) {
        const int32_t Half = (Y - 1) / 2;
        C.Pen()->SetColor(clYellow);
        C.MoveTo(8 - Half, Y);
        C.LineTo(7 + Half, Y);
    }
    C.Pen()->SetColor(clBlack);
    C.MoveTo(7, 5);
    C.LineTo(7, 10);
    C.MoveTo(7, 11);
    C.LineTo(7, 13);
}

void AddPicture(TImageList& Images, void (*Draw)(TCanvas&))
{
    TBitmap Picture;
    Picture.SetSize(kImageSize, kImageSize);
    Picture.Canvas()->Brush()->SetColor(clFuchsia);
    Picture.Canvas()->FillRect(TRect(0, 0, kImageSize, kImageSize));
    Draw(*Picture.Canvas());
    Images.AddMasked(&Picture, clFuchsia);
}

void AddGroupSize(const TFileContainer& Group, TDriveSpace& Drive)
{
    if (Group.IsIncluded())
        Drive.Required += InstalledSizeOf(Group);
}

int64_t FreeSpaceOf(char Letter)
{
    const std::string Root = std::string(1, Letter) + ":\\";
    uint64_t Available = 0;
    if (!GetDiskFreeSpaceExA(Root.c_str(), &Available, nullptr, nullptr))
        return -1;
    return static_cast<int64_t>(std::min<uint64_t>(Available, INT64_MAX));
}

void WalkDrives(TFileContainer& Group, TDriveSpaceTable& Table)
{
    const std::string Folder = UpperCase(Group.DestinationDirectory());
    const char Letter = Folder.empty() ? '\\' : Folder[0];
    if (Letter >= 'A' && Letter <= 'Z') {
        auto Row = std::find_if(Table.begin(), Table.end(), [&](const TDriveSpace& D) { return D.Letter == Letter; });
        if (Row == Table.end() && Table.size() < kMostDrives)
            Row = Table.insert(Table.end(), TDriveSpace{Letter, 0, FreeSpaceOf(Letter)});
        if (Row != Table.end())
            AddGroupSize(Group, *Row);
    }
    if (!Group.IsIncluded())
        return;
    for (int32_t I = 0; I < Group.ChildCount(); ++I)
        if (auto* Child = dynamic_cast<TFileContainer*>(Group.Child(I)))
            WalkDrives(*Child, Table);
}

} // namespace

std::string GroupNameOf(const TFileContainer& Group)
{
    if (const auto* Install = dynamic_cast<const TCustomInstall*>(&Group))
        return Install->GroupName();
    if (const auto* FileGroup = dynamic_cast<const TInstallFileGroup*>(&Group))
        return FileGroup->GroupName();
    return Group.Name();
}

int64_t InstalledSizeOf(const TFileContainer& Group)
{
    int64_t Total = 0;
    for (int32_t I = 0; I < Group.ChildCount(); ++I)
        if (auto* File = dynamic_cast<TCustomInstallFile*>(Group.Child(I)); File && File->IsIncluded())
            Total += File->ArchiveSize();
    return Total;
}

std::string SizeText(int64_t Bytes)
{
    return Format("%0.0n %s", {static_cast<long double>(Bytes), TranslateText("Bytes")});
}

TDriveSpaceTable DriveSpaceOf(TFileContainer& Root)
{
    TDriveSpaceTable Table;
    WalkDrives(Root, Table);
    return Table;
}

int32_t DriveStateImage(const TDriveSpace& Drive)
{
    return Drive.Required < Drive.Available ? kNoStateImage : kWarningImage;
}

int32_t DrivePanelHeight(int32_t Rows)
{
    return Rows > 2 ? kTallDrivePanel : Rows * kDriveRowHeight + kDrivePanelBase;
}

// TGroupTreeView

TGroupTreeView::TGroupTreeView(TComponent* AOwner, TFileGroupSelectForm& Form) : TTreeView(AOwner), form_(Form)
{
    OnChange = [this](TObject*, TTreeNode*) { form_.ShowGroupDetails(); };
    OnExpanded = OnCollapsed = [this](TObject*, TTreeNode*) { form_.RefreshColumns(); };
}

const TMetaClass& TGroupTreeView::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TGroupTreeView>("TGroupTreeView", &TTreeView::StaticClass()).Build();
    return Class;
}

TFileContainer* TGroupTreeView::SelectedGroup() const
{
    return Selected() ? static_cast<TFileContainer*>(Selected()->Data()) : nullptr;
}

void TGroupTreeView::Fill()
{
    TFileContainer& Root = form_.FileContainer(Name());
    Items()->Clear();
    TTreeNode* Top = Items()->AddChildObject(nullptr, TranslateText(GroupNameOf(Root)), &Root);
    AddChildren(Top, Root);
    SetSelected(Top);
    Top->Expand(false);
    const int32_t BarHeight = GetSystemMetrics(SM_CYHSCROLL);
    for (TPanel* Spacer : {form_.IncludeSpacer(), form_.SizeSpacer()}) {
        Spacer->SetHeight(BarHeight);
        Spacer->SetVisible(true);
    }
}

void TGroupTreeView::AddChildren(TTreeNode* Node, TFileContainer& Group)
{
    for (int32_t I = 0; I < Group.ChildCount(); ++I)
        if (auto* Child = dynamic_cast<TFileContainer*>(Group.Child(I)))
            AddChildren(Items()->AddChildObject(Node, TranslateText(GroupNameOf(*Child)), Child), *Child);
}

std::vector<TGroupTreeView::TShownRow> TGroupTreeView::ShownRows()
{
    std::vector<TShownRow> Rows;
    for (TTreeNode* Node : Items()->Nodes(false)) {
        if (!Node->IsVisible())
            continue;
        const TRect R = Node->DisplayRect(false);
        if (R.top < 0)
            continue;
        if (R.top > ClientHeight())
            break;
        Rows.push_back({static_cast<TFileContainer*>(Node->Data()), R});
    }
    return Rows;
}

void TGroupTreeView::WndProc(TMessage& Message)
{
    TTreeView::WndProc(Message);
    const WPARAM Key = Message.WParam;
    const bool Moves = Message.Msg == WM_KEYDOWN &&
        ((Key >= VK_PRIOR && Key <= VK_NEXT) || (Key >= VK_LEFT && Key <= VK_DOWN));
    if (Message.Msg == WM_VSCROLL || Moves)
        form_.RefreshColumns();
}

// TDriveSpaceListView

TDriveSpaceListView::TDriveSpaceListView(TComponent* AOwner, TFileGroupSelectForm& Form)
    : TListView(AOwner), form_(Form)
{
    SetViewStyle(vsReport);
    SetColumnClick(false);
    SetReadOnly(true);
    const std::pair<std::string, int32_t> Columns[] = {
        {"", 50}, {TranslateText("Space Required:"), 120}, {TranslateText("Space Available:"), 120}};
    for (const auto& [Caption, Width] : Columns) {
        TListColumn* Column = this->Columns()->Add();
        Column->SetCaption(Caption);
        Column->SetWidth(Width);
    }
}

const TMetaClass& TDriveSpaceListView::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TDriveSpaceListView>("TDriveSpaceListView", &TListView::StaticClass()).Build();
    return Class;
}

void TDriveSpaceListView::Fill()
{
    TFileContainer& Root = form_.FileContainer(Name());
    Items()->Clear();
    for (const TDriveSpace& Drive : DriveSpaceOf(Root)) {
        TListItem* Item = Items()->Add();
        Item->SetCaption(std::string(1, Drive.Letter));
        Item->SubItems()->Add(SizeText(Drive.Required));
        Item->SubItems()->Add(SizeText(Drive.Available));
        Item->SetImageIndex(kDriveImage);
        Item->SetStateIndex(DriveStateImage(Drive));
    }
    form_.DriveSpacePanel()->SetHeight(DrivePanelHeight(Items()->Count()));
}

// The column lists

void TFGSFList::Refresh()
{
    const std::vector<TGroupTreeView::TShownRow> Rows = form_.GroupTree()->ShownRows();
    const int32_t Width = panel_.Width() - divider_.Width() - kColumnGap;
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        TControl& Control = ControlAt(I);
        const TRect& Row = Rows[I].Rect;
        Control.SetBounds(Control.Left(), Row.top, Width, Row.bottom - Row.top);
        Fit(Control, Rows[I]);
        Control.SetVisible(true);
    }
    for (std::size_t I = Rows.size(); I < ControlCount(); ++I)
        ControlAt(I).SetVisible(false);
}

template <class TItem>
TControl& TFGSFControls<TItem>::ControlAt(std::size_t Index)
{
    while (items_.size() <= Index) {
        auto* Item = new TItem(&Form(), Form());
        Item->SetParent(&Panel());
        items_.push_back(Item);
    }
    return *items_[Index];
}

template class TFGSFControls<TIncludeCheckBox>;
template class TFGSFControls<TSizeLabel>;

TIncludeCheckBox::TIncludeCheckBox(TComponent* AOwner, TFileGroupSelectForm& Form) : TCheckBox(AOwner), form_(Form)
{
    OnClick = [this](TObject*) {
        if (!setting_)
            form_.IncludeClicked(*this);
    };
}

void TIncludeCheckBox::ShowGroup(TFileContainer* Group)
{
    group_ = Group;
    const TFlagScope Setting(setting_);
    SetChecked(Group && Group->IsIncluded());
}

void TSizeLabel::ShowGroup(TFileContainer* Group)
{
    group_ = Group;
    SetCaption(Group ? SizeText(Group->IncludedSize()) : std::string());
}

void TIncludeList::Fit(TControl& Control, const TGroupTreeView::TShownRow& Row)
{
    auto& Box = static_cast<TIncludeCheckBox&>(Control);
    Box.SetLeft(kColumnGap);
    Box.SetCaption("");
    Box.ShowGroup(Row.Group);
    Box.SetEnabled(Row.Group && Row.Group->AllowChoice());
}

void TSizeList::Fit(TControl& Control, const TGroupTreeView::TShownRow& Row)
{
    auto& Label = static_cast<TSizeLabel&>(Control);
    Label.SetLeft(1);
    Label.SetAutoSize(false);
    Label.SetAlignment(taRightJustify);
    Label.ShowGroup(Row.Group);
}

// TFileGroupSelectForm

TFileGroupSelectForm::TFileGroupSelectForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmBeforeInstall, kOrder)
{
    // The page is laid out here rather than read from a form file.
    Build();
    FormCreate(this);
}

TFileGroupSelectForm::~TFileGroupSelectForm() = default;

const TMetaClass& TFileGroupSelectForm::StaticClass()
{
    using F = TFileGroupSelectForm;
    static const TMetaClass Class = TClassBuilder<F>("TFileGroupSelectForm", &TBaseInstallForm::StaticClass())
                                        .Handler("BrowseBtnClick", &F::BrowseBtnClick)
                                        .Handler("DirectoryLabelChange", &F::DirectoryLabelChange)
                                        .Build();
    return Class;
}

void TFileGroupSelectForm::Build()
{
    SetCaption("Select components to install");
    SetBorderStyle(bsDialog);
    SetClientWidth(470);
    SetClientHeight(368);
    themeBitmap_ = Place<TImage>(this, "ThemeBitmap", 8, 8, 112, 312);
    themeBitmap_->SetStretch(true);
    topDescriptionLabel_ = Translated<TTranslateLabel>(
        this, "TopDescriptionLabel", 28,
        "Select the components you want to install, clear the components you do not want to install. Double click "
        "on a group to see all of its subgroups.",
        TRect(130, 8, 462, 40));
    topDescriptionLabel_->SetAutoSize(false);
    topDescriptionLabel_->SetWordWrap(true);
    BuildGroupColumns();
    BuildDetails();
    BuildButtons();
}

void TFileGroupSelectForm::BuildGroupColumns()
{
    pnlGroups_ = PlainPanel(this, "pnlGroups", 130, 44, 176, 112);
    pnlGroups_->SetBevelOuter(bvLowered);
    tree_ = new TGroupTreeView(this, *this);
    tree_->SetName("GroupTreeView");
    tree_->SetAlign(alClient);
    tree_->SetBorderStyle(bsNone);
    tree_->SetHideSelection(false);
    tree_->SetReadOnly(true);
    tree_->SetParent(pnlGroups_);
    pnlInclude_ = PlainPanel(this, "pnlInclude", 306, 44, 24, 112);
    pnIncludeRightDivider_ = EdgePanel(pnlInclude_, "pnIncludeRightDivider", alRight, 2);
    pnlIncludeSpacer_ = EdgePanel(pnlInclude_, "pnlIncludeSpacer", alBottom, 0);
    pnlIncludeSpacer_->SetVisible(false);
    pnlSize_ = PlainPanel(this, "pnlSize", 330, 44, 132, 112);
    pnlSizeRightDivider_ = EdgePanel(pnlSize_, "pnlSizeRightDivider", alRight, 2);
    pnlSizeSpacer_ = EdgePanel(pnlSize_, "pnlSizeSpacer", alBottom, 0);
    pnlSizeSpacer_->SetVisible(false);
    includeList_ = std::make_unique<TIncludeList>(*this, *pnlInclude_, *pnIncludeRightDivider_);
    sizeList_ = std::make_unique<TSizeList>(*this, *pnlSize_, *pnlSizeRightDivider_);
}

void TFileGroupSelectForm::BuildDetails()
{
    groupDescLabel_ = Translated<TTranslateLabel>(this, "GroupDescLabel", 29, "Description", TRect(130, 160, 462, 173));
    groupDescLabel_->SetVisible(false);
    pnlDescriptionMemo_ = PlainPanel(this, "pnlDescriptionMemo", 130, 174, 332, 34);
    pnlDescriptionMemo_->SetVisible(false);
    descriptionMemo_ = Place<TMemo>(pnlDescriptionMemo_, "DescriptionMemo", 0, 0, 332, 34);
    descriptionMemo_->SetAlign(alClient);
    descriptionMemo_->SetReadOnly(true);
    directoryGroupBox_ = Place<TGroupBox>(this, "DirectoryGroupBox", 130, 210, 332, 46);
    directoryGroupBox_->SetCaption("Destination Directory");
    directoryLabel_ = Place<TEdit>(directoryGroupBox_, "DirectoryLabel", 8, 16, 236, 21);
    directoryLabel_->OnChange = [this](TObject* Sender) { DirectoryLabelChange(Sender); };
    browseBtn_ = Translated<TTranslateBitBtn>(directoryGroupBox_, "BrowseBtn", 48, "&Browse...",
                                              TRect(250, 15, 324, 38));
    browseBtn_->OnClick = [this](TObject* Sender) { BrowseBtnClick(Sender); };
    pnlDriveSpace_ = PlainPanel(this, "pnlDriveSpace", 130, 260, 332, kTallDrivePanel);
    ilDriveSpace_ = new TImageList(this);
    ilDriveSpace_->SetName("ilDriveSpace");
    AddPicture(*ilDriveSpace_, DrawDrive);
    AddPicture(*ilDriveSpace_, DrawWarning);
    drives_ = new TDriveSpaceListView(this, *this);
    drives_->SetName("DriveSpaceListView");
    drives_->SetAlign(alClient);
    drives_->SetSmallImages(ilDriveSpace_);
    drives_->SetStateImages(ilDriveSpace_);
    drives_->SetParent(pnlDriveSpace_);
    openDialog_ = new TOpenFolderDialog(this);
    openDialog_->SetName("OpenDialog");
}

void TFileGroupSelectForm::BuildButtons()
{
    const struct {
        TTranslateBitBtn** Button;
        const char* Name;
        int32_t GLID;
        const char* Caption;
        int32_t Left;
        void (TBaseInstallForm::*Handler)(TObject*);
    } Buttons[] = {{&backBtn_, "BackBtn", 4, "< Previous", 222, &TBaseInstallForm::BackBtnClick},
                   {&proceedBtn_, "ProceedBtn", 5, "Next >", 302, &TBaseInstallForm::ProceedBtnClick},
                   {&cancelBtn_, "CancelBtn", 6, "Cancel", 387, &TBaseInstallForm::CancelBtnClick}};
    for (const auto& B : Buttons) {
        *B.Button = Translated<TTranslateBitBtn>(this, B.Name, B.GLID, B.Caption, TRect(B.Left, 334, B.Left + 75, 359));
        (*B.Button)->OnClick = [this, Handler = B.Handler](TObject* Sender) { (this->*Handler)(Sender); };
    }
}

void TFileGroupSelectForm::FormCreate(TObject*)
{
    TCustomInstall* Install = CurrentInstall();
    if (!themeBitmap_->Picture()->Graphic() && Install)
        themeBitmap_->Picture()->Assign(Install->DialogThemeBitmap());
}

bool TFileGroupSelectForm::SkipPage()
{
    const TCustomInstall* Install = CurrentInstall();
    return !Install || (Install->SelectedInstallType() != itAlways && Install->SelectedInstallType() != itCustom);
}

void TFileGroupSelectForm::SetButtons()
{
    TBaseInstallForm::SetButtons();
    backBtn_->SetVisible(!IsFirstPage());
    tree_->Fill();
    RefreshColumns();
    drives_->Fill();
    ShowGroupDetails();
    if (Visible() && proceedBtn_->CanFocus())
        proceedBtn_->SetFocus();
}

TFileContainer& TFileGroupSelectForm::FileContainer(const std::string& Who) const
{
    TInstallContainer* Node = Container();
    if (!Node)
        throw IEFileGroupSelectForm("Cannot show the install file groups dialog for blank container property");
    auto* Files = dynamic_cast<TFileContainer*>(Node);
    if (!Files)
        throw CreateFmt<IEFileGroupSelectForm>("Container is not a TFileContainer for %s", {Who});
    return *Files;
}

void TFileGroupSelectForm::RefreshColumns()
{
    includeList_->Refresh();
    sizeList_->Refresh();
}

void TFileGroupSelectForm::ShowGroupDetails()
{
    TFileContainer* Group = tree_->SelectedGroup();
    if (!Group)
        return;
    const TFlagScope Showing(showingDetails_);
    directoryLabel_->SetText(Group->DestinationDirectory());
    browseBtn_->SetEnabled(Group->AllowChangeDir());
    ShowDescription(*Group);
    tree_->Invalidate();
}

void TFileGroupSelectForm::ShowDescription(const TFileContainer& Group)
{
    const bool HasLines = Group.Description()->Count() > 0;
    for (TControl* Control : std::initializer_list<TControl*>{pnlDescriptionMemo_, descriptionMemo_, groupDescLabel_})
        Control->SetVisible(HasLines);
    if (TTranslator* Translator = MainTranslator())
        Translator->TranslateMemo(hlEnglish, Group.Description(), descriptionMemo_->Lines());
    else
        descriptionMemo_->Lines()->Assign(Group.Description());
    if (Application)
        Application->ProcessMessages();
}

void TFileGroupSelectForm::IncludeClicked(TIncludeCheckBox& Box)
{
    if (!Box.Group())
        return;
    Box.Group()->SetInclude(Box.Checked());
    sizeList_->Refresh();
    ShowGroupDetails();
    drives_->Fill();
}

void TFileGroupSelectForm::DirectoryLabelChange(TObject*)
{
    TFileContainer* Group = tree_->SelectedGroup();
    if (showingDetails_ || !Group)
        return;
    Group->SetDestDirType(nullptr);
    Group->SetDestDir(directoryLabel_->Text());
}

void TFileGroupSelectForm::BrowseBtnClick(TObject*)
{
    TFileContainer* Group = tree_->SelectedGroup();
    if (!Group)
        return;
    const std::string Folder = Trim(Group->DestinationDirectory());
    {
        const TMadeFolders Made(Folder); // so that the browser opens there
        openDialog_->SetDirectory(Folder);
        if (openDialog_->Execute()) {
            Group->SetDestDirType(nullptr);
            Group->SetDestDir(ExcludeTrailingBackslash(openDialog_->Directory()));
        }
    }
    ShowGroupDetails();
    drives_->Fill();
}
