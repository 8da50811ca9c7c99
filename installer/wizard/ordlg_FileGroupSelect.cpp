/*
 * Builds the file-group page at run time: it finds the stored controls by name, then creates the
 * group tree, two column lists of check boxes and size labels laid beside the tree's visible rows,
 * and the drive table with its two drawn pictures. SetButtons fills the tree, lays the columns,
 * fills the drive table and shows the selected group's details in that order, because the columns
 * read the tree's row rectangles and the details read its selection. Tree events, check box
 * clicks, typing and browsing call back into the form, which refreshes the columns and refills the
 * drive table. Folders the user types are remembered and checked before the page moves on.
 */
#include "installer/wizard/ordlg_FileGroupSelect.h"

#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TTranslateControls.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ScrollBar.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"

namespace {

// Registers the page's class during static initialisation; the flag itself is not read anywhere
// here.
const bool Registered = RegisterPageForm(TFileGroupSelectForm::StaticClass());

constexpr int32_t kOrder = 50;
// Caps the drive table's rows. A drive first met after 25 others gets no row, and its groups'
// sizes are not counted anywhere.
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
    // Sets the flag on construction and clears it on destruction, so the flag is false again even
    // if the guarded code throws. It clears rather than restores, so nesting two scopes on one
    // flag leaves it false once the inner scope ends.
    explicit TFlagScope(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

// The drive table's pictures: a drive, and a warning sign for a drive that
// lacks room.
void DrawDrive(TCanvas& C)
{
    // Draws over a 16 by 16 picture that AddPicture has already filled with the mask colour: a
    // silver box, a lime light and a grey slot line.
    C.Brush()->SetColor(clSilver);
    C.Pen()->SetColor(clBlack);
    C.Rectangle(1, 5, 15, 12);
    C.Brush()->SetColor(clLime);
    C.FillRect(TRect{11, 9, 13, 10});
    C.Pen()->SetColor(clGray);
    C.MoveTo(3, 7);
    C.LineTo(9, 7);
}

void DrawWarning(TCanvas& C)
{
    C.Brush()->SetColor(clYellow);
    C.Pen()->SetColor(clBlack);
    // The triangle's outline, closed by repeating its first point.
    const TPoint Sign[] = {{7, 1}, {14, 14}, {1, 14}, {7, 1}};
    C.Polyline(Sign);
    // Fills the inside of the triangle row by row in yellow, widening by one pixel on each side
    // every two rows: Y = 3 gives Half 1 and a line from x 7 to 8, and Y = 13 gives Half 6 and a
    // line from x 2 to 13.
    for (int32_t Y = 3; Y < 14; ++Y) {
        const int32_t Half = (Y - 1) / 2;
        C.Pen()->SetColor(clYellow);
        C.MoveTo(8 - Half, Y);
        C.LineTo(7 + Half, Y);
    }
    // The exclamation mark in black: a longer stroke and, below a gap, a short one.
    C.Pen()->SetColor(clBlack);
    C.MoveTo(7, 5);
    C.LineTo(7, 10);
    C.MoveTo(7, 11);
    C.LineTo(7, 13);
}

// Fills the picture with fuchsia before Draw runs, and AddMasked treats fuchsia as transparent, so
// pixels the drawing leaves untouched don't show. Pictures are appended, so the first call gives
// index 0 and the second gives index 1, matching kDriveImage and kWarningImage.
void AddPicture(TImageList& Images, void (*Draw)(TCanvas&))
{
    TBitmap Picture;
    Picture.SetSize(kImageSize, kImageSize);
    Picture.Canvas()->Brush()->SetColor(clFuchsia);
    Picture.Canvas()->FillRect(TRect{0, 0, kImageSize, kImageSize});
    Draw(*Picture.Canvas());
    Images.AddMasked(&Picture, clFuchsia);
}

// Adds only the group's own included files, and only when the group itself is included; its
// sub-groups add their sizes in their own walk steps.
void AddGroupSize(const TFileContainer& Group, TDriveSpace& Drive)
{
    if (Group.IsIncluded())
        Drive.Required += InstalledSizeOf(Group);
}

// Reads the free bytes available to the caller on the drive's root, such as "C:\", and returns -1
// when the call fails. The unsigned count is clamped to INT64_MAX before the cast, so a very large
// value cannot turn negative.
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
    // A drive is named only when the second character is a colon. Any other folder, for example a
    // "\\server" path or an empty one, gets '\\', which fails the A to Z test, so that group adds
    // to no drive, but its children are still walked.
    const std::string Folder = UpperCase(Group.DestinationDirectory());
    const char Letter = Folder.size() >= 2 && Folder[1] == ':' ? Folder[0] : '\\';
    if (Letter >= 'A' && Letter <= 'Z') {
        // One row per letter: an existing row is reused, and a new row reads the drive's free
        // space only once, when the drive is first met.
        auto Row = std::find_if(Table.begin(), Table.end(), [&](const TDriveSpace& D) { return D.Letter == Letter; });
        if (Row == Table.end() && Table.size() < kMostDrives)
            Row = Table.insert(Table.end(), TDriveSpace{Letter, 0, FreeSpaceOf(Letter)});
        if (Row != Table.end())
            AddGroupSize(Group, *Row);
    }
    // An excluded group stops the walk, so none of its sub-groups adds size. Its own drive still
    // gets a row, with 0 added.
    if (!Group.IsIncluded())
        return;
    for (int32_t I = 0; I < Group.ChildCount(); ++I)
        if (auto* Child = dynamic_cast<TFileContainer*>(Group.Child(I)))
            WalkDrives(*Child, Table);
}

} // namespace

// Tries the install first, then the file group; any other container falls back to its component
// name.
std::string GroupNameOf(const TFileContainer& Group)
{
    if (const auto* Install = dynamic_cast<const TCustomInstall*>(&Group))
        return Install->GroupName();
    if (const auto* FileGroup = dynamic_cast<const TInstallFileGroup*>(&Group))
        return FileGroup->GroupName();
    return Group.Name();
}

// Counts only direct children that are included install files, each by its archive size; child
// containers are skipped. Example: included files of 100 and 250 bytes plus an excluded one of 40
// bytes give 350.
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
    // The byte count is passed as a long double for the "%0.0n" item.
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
    // The test is strictly less than, so a drive where Required equals Available gets the warning.
    // So does a drive whose Available is -1 because it couldn't be read, for any non-negative
    // Required.
    return Drive.Required < Drive.Available ? kNoStateImage : kWarningImage;
}

int32_t DrivePanelHeight(int32_t Rows)
{
    // Up to two rows, the panel grows 18 pixels per row over a base of 25: 0 rows give 25, 1 gives
    // 43 and 2 give 61. Three or more rows keep 61, so extra rows don't make the panel taller.
    return Rows > 2 ? kTallDrivePanel : Rows * kDriveRowHeight + kDrivePanelBase;
}

// TGroupTreeView

TGroupTreeView::TGroupTreeView(TComponent* AOwner, TFileGroupSelectForm& Form) : TTreeView(AOwner), form_(Form)
{
    // A new selection refreshes the folder and the description. Expanding or collapsing moves the
    // rows, so the columns are laid out again.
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
    // Each node's Data holds the container that Fill or AddChildren passed to AddChildObject, so
    // the cast recovers exactly that object.
    return Selected() ? static_cast<TFileContainer*>(Selected()->Data()) : nullptr;
}

void TGroupTreeView::SelectGroup(TFileContainer* Group)
{
    // The loop doesn't stop at a match, so if the group sits on several nodes, the last match
    // stays selected. Ancestors are expanded before each selection so the node can be shown.
    for (TTreeNode* Node : Items()->Nodes(false))
        if (Node->Data() == Group) {
            for (TTreeNode* Up = Node->Parent(); Up; Up = Up->Parent())
                Up->Expand(false);
            SetSelected(Node);
        }
}

void TGroupTreeView::Fill()
{
    // Through FileContainer, this throws IEFileGroupSelectForm naming this tree's component name
    // when the form has no file container.
    TFileContainer& Root = form_.FileContainer(Name());
    Items()->Clear();
    TTreeNode* Top = Items()->AddChildObject(nullptr, TranslateText(GroupNameOf(Root)), &Root);
    AddChildren(Top, Root);
    SetSelected(Top);
    Top->Expand(false);
    // The tree scrolls only from top to bottom: the spacer panels stand in
    // for a horizontal bar below the check box and size columns.
    detail::SetFrameStyle(*this, GWL_STYLE, WS_HSCROLL, false);
    const int32_t BarHeight = GetSystemMetrics(SM_CYHSCROLL);
    for (TPanel* Spacer : {form_.IncludeSpacer(), form_.SizeSpacer()}) {
        Spacer->SetHeight(BarHeight);
        Spacer->SetVisible(true);
    }
}

void TGroupTreeView::AddChildren(TTreeNode* Node, TFileContainer& Group)
{
    // Recurses depth first, adding each child container under its parent's node. A child that is
    // not a file container gets no node, and neither do its descendants.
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
    // The base handles the message first, so the tree has already scrolled or moved before the
    // columns are refreshed. Page Up, Page Down and the four arrow keys count as moves.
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
    // The first column shows the drive letter with its pictures and has no caption.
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
    // The table is rebuilt on every Fill, and the walk reads each drive's free space again.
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
    // Pairs the I-th shown row with the I-th control, creating controls as needed. Each control
    // takes the row's top and height and the panel's width minus the divider and a 3-pixel gap;
    // for example, a 60-pixel panel with a 2-pixel divider gives 55. It keeps its Left, which Fit
    // then sets. Controls beyond the shown rows are hidden, not destroyed, so they can be reused
    // when more rows show.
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
    // Grows the list up to Index: asking for index 5 when two controls exist creates controls 2
    // through 5. Each new control has the form as owner and this column's panel as parent.
    while (items_.size() <= Index) {
        auto* Item = new TItem(&Form(), Form());
        Item->SetParent(&Panel());
        items_.push_back(Item);
    }
    return *items_[Index];
}

// Explicit instantiations, because ControlAt is defined only in this file.
template class TFGSFControls<TIncludeCheckBox>;
template class TFGSFControls<TSizeLabel>;

TIncludeCheckBox::TIncludeCheckBox(TComponent* AOwner, TFileGroupSelectForm& Form) : TCheckBox(AOwner), form_(Form)
{
    // setting_ is true while ShowGroup sets the check mark from the model, so a click event raised
    // by SetChecked doesn't reach the form.
    OnClick = [this](TObject*) {
        if (!setting_)
            form_.IncludeClicked(*this);
    };
}

void TIncludeCheckBox::ShowGroup(TFileContainer* Group)
{
    group_ = Group;
    const TFlagScope Setting(setting_);
    // A null group shows the box unchecked.
    SetChecked(Group && Group->IsIncluded());
}

void TSizeLabel::ShowGroup(TFileContainer* Group)
{
    group_ = Group;
    // Shows the group's IncludedSize, not InstalledSizeOf; a null group clears the caption.
    SetCaption(Group ? SizeText(Group->IncludedSize()) : std::string());
}

void TIncludeList::Fit(TControl& Control, const TGroupTreeView::TShownRow& Row)
{
    auto& Box = static_cast<TIncludeCheckBox&>(Control);
    Box.SetLeft(kColumnGap);
    Box.SetCaption("");
    Box.ShowGroup(Row.Group);
    // The box is enabled only for a group that allows the choice; a row without a group gets a
    // disabled box.
    Box.SetEnabled(Row.Group && Row.Group->AllowChoice());
}

void TSizeList::Fit(TControl& Control, const TGroupTreeView::TShownRow& Row)
{
    auto& Label = static_cast<TSizeLabel&>(Control);
    Label.SetLeft(1);
    // Auto-size is off so the width set by Refresh holds and the right alignment lines up the
    // numbers.
    Label.SetAutoSize(false);
    Label.SetAlignment(taRightJustify);
    Label.ShowGroup(Row.Group);
}

// TFileGroupSelectForm

TFileGroupSelectForm::TFileGroupSelectForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmBeforeInstall, kOrder)
{
    // The order matters: FindControls sets the panels and the image list that MakeGroupColumns and
    // MakeDriveList read, and it throws EResNotFound if a stored control is missing.
    InitForm();
    FindControls();
    MakeGroupColumns();
    MakeDriveList();
    TakeInstallTheme(*this);
}

TFileGroupSelectForm::~TFileGroupSelectForm() = default;

const TMetaClass& TFileGroupSelectForm::StaticClass()
{
    using F = TFileGroupSelectForm;
    // The stored form's events are bound to these handlers by name.
    static const TMetaClass Class = TClassBuilder<F>("TFileGroupSelectForm", &TBaseInstallForm::StaticClass())
                                        .Handler("BrowseBtnClick", &F::BrowseBtnClick)
                                        .Handler("DirectoryLabelChange", &F::DirectoryLabelChange)
                                        .Build();
    return Class;
}

template <class T>
T& TFileGroupSelectForm::Control(const char* Name) const
{
    // Throws instead of returning null, so every pointer that FindControls sets is non-null once
    // construction succeeds.
    T* Found = FormControl<T>(*this, Name);
    if (!Found)
        throw EResNotFound(std::string("The page has no ") + Name);
    return *Found;
}

void TFileGroupSelectForm::FindControls()
{
    themeBitmap_ = &Control<TImage>("ThemeBitmap");
    groupDescLabel_ = &Control<TTranslateLabel>("GroupDescLabel");
    pnlDescriptionMemo_ = &Control<TPanel>("pnlDescriptionMemo");
    descriptionMemo_ = &Control<TMemo>("DescriptionMemo");
    directoryLabel_ = &Control<TEdit>("DirectoryLabel");
    browseBtn_ = &Control<TTranslateBitBtn>("BrowseBtn");
    pnlGroups_ = &Control<TPanel>("pnlGroups");
    pnlIncludeSpacer_ = &Control<TPanel>("pnlIncludeSpacer");
    pnlSizeSpacer_ = &Control<TPanel>("pnlSizeSpacer");
    pnlDriveSpace_ = &Control<TPanel>("pnlDriveSpace");
    ilDriveSpace_ = &Control<TImageList>("ilDriveSpace");
    openDialog_ = &Control<TOpenFolderDialog>("OpenDialog");
    backBtn_ = &Control<TTranslateBitBtn>("BackBtn");
    proceedBtn_ = &Control<TTranslateBitBtn>("ProceedBtn");
    cancelBtn_ = &Control<TTranslateBitBtn>("CancelBtn");
}

void TFileGroupSelectForm::MakeGroupColumns()
{
    tree_ = new TGroupTreeView(this, *this);
    tree_->SetName("GroupTreeView");
    tree_->SetAlign(alClient);
    tree_->SetBorderStyle(bsNone);
    tree_->SetHideSelection(false);
    tree_->SetReadOnly(true);
    tree_->SetParent(pnlGroups_);
    includeList_ = std::make_unique<TIncludeList>(*this, Control<TPanel>("pnlInclude"),
                                                  Control<TPanel>("pnIncludeRightDivider"));
    sizeList_ = std::make_unique<TSizeList>(*this, Control<TPanel>("pnlSize"), Control<TPanel>("pnlSizeRightDivider"));
}

void TFileGroupSelectForm::MakeDriveList()
{
    // Clears any stored pictures so the drive lands at index 0 and the warning at index 1. The
    // same list serves as both the small images and the state images.
    ilDriveSpace_->Clear();
    AddPicture(*ilDriveSpace_, DrawDrive);
    AddPicture(*ilDriveSpace_, DrawWarning);
    drives_ = new TDriveSpaceListView(this, *this);
    drives_->SetName("DriveSpaceListView");
    drives_->SetAlign(alClient);
    drives_->SetSmallImages(ilDriveSpace_);
    drives_->SetStateImages(ilDriveSpace_);
    drives_->SetParent(pnlDriveSpace_);
}

bool TFileGroupSelectForm::SkipPage()
{
    const TCustomInstall* Install = CurrentInstall();
    // With no current install the page is skipped.
    return !Install || (Install->SelectedInstallType() != itAlways && Install->SelectedInstallType() != itCustom);
}

void TFileGroupSelectForm::SetButtons()
{
    // The tree must be filled before the columns, which read its rows; the details come last and
    // read its selection.
    tree_->Fill();
    RefreshColumns();
    drives_->Fill();
    ShowGroupDetails();
    SetWizardButtons(); // Back unless first, the focus on Next
}

TFileContainer& TFileGroupSelectForm::FileContainer(const std::string& Who) const
{
    TInstallContainer* Node = Container();
    // The two failures are a missing container and one that is not a file container; only the
    // second names Who.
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
    // showingDetails_ stays set while the edit's text is replaced. If SetText raises
    // DirectoryLabelChange, the shown folder is therefore not written back to the group as if the
    // user had typed it.
    const TFlagScope Showing(showingDetails_);
    directoryLabel_->SetText(Group->DestinationDirectory());
    // A group whose folder is fixed can't be typed into either.
    directoryLabel_->SetReadOnly(!Group->AllowChangeDir());
    browseBtn_->SetEnabled(Group->AllowChangeDir());
    ShowDescription(*Group);
    // Repaints the tree so it reflects the current selection.
    tree_->Invalidate();
}

void TFileGroupSelectForm::ShowDescription(const TFileContainer& Group)
{
    // The memo, its panel and its heading are shown only when the group has description lines.
    const bool HasLines = Group.Description()->Count() > 0;
    for (TControl* Control : std::initializer_list<TControl*>{pnlDescriptionMemo_, descriptionMemo_, groupDescLabel_})
        Control->SetVisible(HasLines);
    if (TTranslator* Translator = MainTranslator())
        Translator->TranslateMemo(hlEnglish, Group.Description(), descriptionMemo_->Lines());
    else
        descriptionMemo_->Lines()->Assign(Group.Description());
    // Handles queued messages before returning, so pending repaints run now.
    if (Application)
        Application->ProcessMessages();
}

void TFileGroupSelectForm::IncludeClicked(TIncludeCheckBox& Box)
{
    // A box that has not been given a group does nothing.
    if (!Box.Group())
        return;
    // The sizes, the details and the drive totals all depend on inclusion, so each is recomputed
    // after SetInclude.
    Box.Group()->SetInclude(Box.Checked());
    sizeList_->Refresh();
    ShowGroupDetails();
    drives_->Fill();
}

void TFileGroupSelectForm::DirectoryLabelChange(TObject*)
{
    TFileContainer* Group = tree_->SelectedGroup();
    // Ignored while the details are being shown, when nothing is selected, or when the group's
    // folder is fixed.
    if (showingDetails_ || !Group || !Group->AllowChangeDir())
        return;
    // The destination type is cleared and the typed text becomes the folder, the same two steps
    // BrowseBtnClick uses.
    Group->SetDestDirType(nullptr);
    Group->SetDestDir(directoryLabel_->Text());
    // Each group is remembered once, for the check in NextPage.
    if (std::find(typedGroups_.begin(), typedGroups_.end(), Group) == typedGroups_.end())
        typedGroups_.push_back(Group);
}

void TFileGroupSelectForm::NextPage()
{
    // Groups are checked in the order they were first typed. The first failure is selected in the
    // tree and reported, and the page stays; a group later changed with Browse is still checked.
    for (TFileContainer* Group : typedGroups_) {
        const std::string Folder = Group->DestinationDirectory();
        if (IsFolderPathOnMachine(Folder))
            continue;
        // A page shown by itself must not end with this folder either.
        SetModalResult(mrNone);
        tree_->SelectGroup(Group);
        ReportNotAFolderPath(Folder);
        return;
    }
    // Reached only when every typed folder passed.
    TBaseInstallForm::NextPage();
}

void TFileGroupSelectForm::BrowseBtnClick(TObject*)
{
    TFileContainer* Group = tree_->SelectedGroup();
    if (!Group)
        return;
    // The trimmed folder is both the one made and the dialog's start.
    const std::string Folder = Trim(Group->DestinationDirectory());
    {
        // The inner block ends Made's lifetime right after the dialog closes, before the details
        // are refreshed.
        const TMadeFolders Made(Folder); // so that the browser opens there
        openDialog_->SetDirectory(Folder);
        if (openDialog_->Execute()) {
            Group->SetDestDirType(nullptr);
            // The chosen folder is stored without a trailing backslash.
            Group->SetDestDir(ExcludeTrailingBackslash(openDialog_->Directory()));
        }
    }
    // Runs whether or not the dialog was accepted.
    ShowGroupDetails();
    drives_->Fill();
}
