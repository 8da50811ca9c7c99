/*
 * Emulates the shell folder dialog with a form. SHBrowseForFolderA builds a TFolderBrowserForm
 * from the BROWSEINFOA, runs it modally and copies the chosen item out. The outline is held in
 * rows_ as items with depths. Select rebuilds it from a chain of ancestors ending in the chosen
 * folder, followed by that folder's children one level deeper. ChainTo turns a target into such a
 * chain starting at root_, and Children lists a folder's virtual folders, drives or subfolders.
 * Each selection change is reported through Notify to the caller's callback.
 */
#include "platform/classes/controls/FolderBrowser.h"

#include "platform/classes/controls/MessageForm.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char kCaption[] = "Browse for Folder";

// The outline and the buttons carry the shell dialog's window class names,
// so a caller's callback finds them among the dialog's child windows.
template <typename TBase>
class TShellControl : public TBase {
public:
    TShellControl(TComponent* AOwner, const char* WindowClass) : TBase(AOwner), windowClass_(WindowClass) {}

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TBase::CreateParams(Params);
        // The base fills the params first, so only the window class name differs.
        Params.WinClassName = windowClass_;
    }

private:
    const char* windowClass_;
};

// The shell's item is copied into a value and its allocation freed with CoTaskMemFree, so callers
// handle plain values.
ITEMIDLIST SpecialFolder(int32_t Csidl)
{
    LPITEMIDLIST List = nullptr;
    SHGetSpecialFolderLocation(0, Csidl, &List);
    ITEMIDLIST Copy = *List;
    CoTaskMemFree(List);
    return Copy;
}

// Csidl -1 matches none of the special-folder tests here, so such an item is known only by its
// Path.
ITEMIDLIST Folder(const std::string& Path, const std::string& Name)
{
    return ITEMIDLIST{Path, Name, -1};
}

bool IsNameSpaceRoot(const ITEMIDLIST& Item)
{
    return Item.Csidl == CSIDL_DESKTOP;
}

// Takes only directories, skipping "." and "..". Each child's path is the parent plus its name,
// and its display name is the bare name.
std::vector<ITEMIDLIST> SubFolders(const std::string& Path)
{
    std::vector<ITEMIDLIST> Result;
    TSearchRec Found;
    const std::string Parent = IncludeTrailingBackslash(Path);
    for (int32_t Error = FindFirst(Parent + "*.*", faDirectory, Found); Error == 0; Error = FindNext(Found))
        if ((Found.Attr & faDirectory) && Found.Name != "." && Found.Name != "..")
            Result.push_back(Folder(Parent + Found.Name, Found.Name));
    FindClose(Found);
    return Result;
}

// GetLogicalDriveStringsA fills the buffer with null-terminated roots followed by an empty string.
// Each root, such as "C:\", becomes a folder shown as "(C:)".
std::vector<ITEMIDLIST> Drives()
{
    std::vector<ITEMIDLIST> Result;
    char Buffer[128] = {};
    GetLogicalDriveStringsA(sizeof Buffer, Buffer);
    for (const char* Root = Buffer; *Root; Root += std::strlen(Root) + 1)
        Result.push_back(Folder(Root, std::string("(") + Root[0] + ":)"));
    return Result;
}

// The folders below Base on the way to Path (Path included), or nothing
// when Path does not lie below Base.
std::vector<ITEMIDLIST> Descent(const std::string& Base, const std::string& Path)
{
    const std::string Prefix = IncludeTrailingBackslash(Base);
    const std::string Target = ExcludeTrailingBackslash(Path);
    // Example: Base "C:\" and Path "C:\A\B\" give "C:\A" shown as A, then "C:\A\B" shown as B. A
    // Path equal to Base, or under another prefix, gives nothing; the prefix comparison ignores
    // case.
    if (Target.size() <= Prefix.size() || !SameText(Target.substr(0, Prefix.size()), Prefix))
        return {};
    std::vector<ITEMIDLIST> Result;
    std::string Current = ExcludeTrailingBackslash(Base);
    std::size_t From = Prefix.size();
    while (From < Target.size()) {
        const std::size_t To = std::min(Target.find('\\', From), Target.size());
        const std::string Part = Target.substr(From, To - From);
        Current += "\\" + Part;
        Result.push_back(Folder(Current, Part));
        From = To + 1;
    }
    return Result;
}

} // namespace

// A null info gives null. The result is a new copy of the form's selection, made before the form
// is deleted. The display name is cut to MAX_PATH-1 characters and copied with its terminator.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* lpbi)
{
    if (!lpbi)
        return nullptr;
    auto* Form = new TFolderBrowserForm(nullptr, *lpbi);
    LPITEMIDLIST Result = nullptr;
    if (Form->ShowModal() == mrOk && Form->Selection()) {
        Result = new ITEMIDLIST(*Form->Selection());
        if (lpbi->pszDisplayName) {
            const std::string Name = Result->DisplayName.substr(0, MAX_PATH - 1);
            std::memcpy(lpbi->pszDisplayName, Name.c_str(), Name.size() + 1);
        }
    }
    delete Form;
    return Result;
}

const TMetaClass& TFolderBrowserForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TFolderBrowserForm>("TFolderBrowserForm", &TForm::StaticClass()).Build();
    return Class;
}

TFolderBrowserForm::TFolderBrowserForm(TComponent* AOwner, const BROWSEINFOA& Info) : TForm(AOwner), info_(Info)
{
    // Without pidlRoot, the root is the desktop, which is the whole name space.
    root_ = Info.pidlRoot ? *Info.pidlRoot : SpecialFolder(CSIDL_DESKTOP);
    Build(Info);
    // The first outline and BFFM_INITIALIZED wait for OnShow, so they run from ShowModal's Show
    // rather than in the constructor.
    OnShow = [this](TObject* Sender) { Shown(Sender); };
}

TFolderBrowserForm::~TFolderBrowserForm() = default;

void TFolderBrowserForm::Build(const BROWSEINFOA& Info)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(kCaption);
    SetClientWidth(310);
    SetClientHeight(330);
    title_ = new TLabel(this);
    title_->SetName("Title");
    title_->SetAutoSize(false);
    title_->SetWordWrap(true);
    title_->SetBounds(12, 8, 286, 30);
    title_->SetCaption(Info.lpszTitle ? Info.lpszTitle : "");
    title_->SetParent(this);
    status_ = new TLabel(this);
    status_->SetName("Status");
    status_->SetAutoSize(false);
    status_->SetBounds(12, 40, 286, 16);
    // The status label is always made, so BFFM_SETSTATUSTEXTA can set it, but it shows only with
    // BIF_STATUSTEXT.
    status_->SetVisible((Info.ulFlags & BIF_STATUSTEXT) != 0);
    status_->SetParent(this);
    folders_ = new TShellControl<TListBox>(this, "SysTreeView32");
    folders_->SetName("Folders");
    folders_->SetBounds(12, 60, 286, 200);
    folders_->OnClick = [this](TObject* Sender) { FoldersClick(Sender); };
    folders_->SetParent(this);
    const TDialogButtonSpec Buttons[] = {{"OK", "OK", mrOk}, {"Cancel", "Cancel", mrCancel}};
    TButton** Made[] = {&ok_, &cancel_};
    for (int I = 0; I < 2; ++I) {
        auto* Button = new TShellControl<TButton>(this, "Button");
        Button->SetName(Buttons[I].Name);
        Button->SetCaption(Buttons[I].Caption);
        Button->SetModalResult(Buttons[I].Result);
        Button->SetBounds(142 + I * 81, 298, 75, 23);
        Button->SetParent(this);
        *Made[I] = Button;
    }
    ok_->SetDefault(true);
    cancel_->SetCancel(true);
    SetActiveControl(folders_);
}

// Each control is placed directly below the one before it in z-order, the first at HWND_TOP,
// giving folders, OK, Cancel from the top down.
void TFolderBrowserForm::PutWindowsInDialogOrder()
{
    HWND Above = HWND_TOP;
    for (TWinControl* Control : std::initializer_list<TWinControl*>{folders_, ok_, cancel_}) {
        SetWindowPos(Control->Handle(), Above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Above = Control->Handle();
    }
}

// The callback runs before the default selection. If it chose a folder with BFFM_SETSELECTIONA
// during BFFM_INITIALIZED, the root is not selected over that choice.
void TFolderBrowserForm::Shown(TObject*)
{
    PutWindowsInDialogOrder();
    Notify(BFFM_INITIALIZED, 0);
    if (!selection_)
        Select(ChainTo(root_));
}

int32_t TFolderBrowserForm::Notify(UINT Message, LPARAM Param)
{
    return info_.lpfn ? info_.lpfn(Handle(), Message, Param, info_.lParam) : 0;
}

std::vector<ITEMIDLIST> TFolderBrowserForm::Children(const ITEMIDLIST& Item) const
{
    std::vector<ITEMIDLIST> Result;
    // The desktop begins with My Computer, Network and the Recycle Bin. My Computer lists the
    // drives, Control Panel and Printers, then returns. Any other item with a path gets its
    // subfolders appended, except Network under BIF_DONTGOBELOWDOMAIN.
    if (IsNameSpaceRoot(Item)) {
        for (int32_t Csidl : {CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_BITBUCKET})
            Result.push_back(SpecialFolder(Csidl));
    } else if (Item.Csidl == CSIDL_DRIVES) {
        Result = Drives();
        for (int32_t Csidl : {CSIDL_CONTROLS, CSIDL_PRINTERS})
            Result.push_back(SpecialFolder(Csidl));
        return Result;
    }
    if (Item.Path.empty() || (info_.ulFlags & BIF_DONTGOBELOWDOMAIN && Item.Csidl == CSIDL_NETWORK))
        return Result;
    for (ITEMIDLIST& Sub : SubFolders(Item.Path))
        Result.push_back(std::move(Sub));
    return Result;
}

std::vector<ITEMIDLIST> TFolderBrowserForm::ChainTo(const ITEMIDLIST& Target) const
{
    // The root itself, matched by CSIDL and by path without case, gives a one-item chain.
    if (Target.Csidl == root_.Csidl && SameText(Target.Path, root_.Path))
        return {root_};
    std::vector<ITEMIDLIST> Chain{root_};
    // A root that is an ordinary folder reaches only folders inside its path, through Descent. A
    // root without a path reaches nothing but itself.
    if (!IsNameSpaceRoot(root_) && root_.Csidl != CSIDL_DRIVES) {
        const std::vector<ITEMIDLIST> Below = root_.Path.empty() ? std::vector<ITEMIDLIST>{}
                                                                 : Descent(root_.Path, Target.Path);
        if (Below.empty())
            return {};
        Chain.insert(Chain.end(), Below.begin(), Below.end());
        return Chain;
    }
    // The whole name space, or My Computer: drives, the Control Panel and
    // Printers are in My Computer; the rest of the virtual folders on the
    // desktop.
    const bool InMyComputer = !Target.Path.empty() || Target.Csidl == CSIDL_CONTROLS || Target.Csidl == CSIDL_PRINTERS;
    if (!InMyComputer) {
        const bool OnDesktop = Target.Csidl == CSIDL_DRIVES || Target.Csidl == CSIDL_NETWORK ||
            Target.Csidl == CSIDL_BITBUCKET;
        // Virtual folders outside My Computer sit directly on the desktop, so only a desktop root
        // reaches them, as the chain desktop then target. From a My Computer root, for example,
        // the Recycle Bin gives an empty chain.
        return IsNameSpaceRoot(root_) && OnDesktop ? std::vector<ITEMIDLIST>{root_, Target} : std::vector<ITEMIDLIST>{};
    }
    // From the desktop, My Computer lies between it and any drive or folder.
    if (IsNameSpaceRoot(root_))
        Chain.push_back(SpecialFolder(CSIDL_DRIVES));
    if (Target.Path.empty()) {
        Chain.push_back(Target);
        return Chain;
    }
    // A path target must be an existing folder with a drive letter. "d:\x" adds the drive "D:\"
    // shown as "(D:)", then "D:\x"; a bare root such as "C:\" ends the chain at the drive.
    if (Target.Path.size() < 2 || Target.Path[1] != ':' || !DirectoryExists(Target.Path))
        return {};
    const std::string Drive = UpperCase(Target.Path.substr(0, 2));
    Chain.push_back(Folder(Drive + "\\", "(" + Drive + ")"));
    const std::vector<ITEMIDLIST> Below = Descent(Drive + "\\", Target.Path);
    Chain.insert(Chain.end(), Below.begin(), Below.end());
    return Chain;
}

bool TFolderBrowserForm::SelectPath(const std::string& Path)
{
    // The existence check is made here because a chain built through an ordinary-folder root never
    // tests the disk.
    const std::vector<ITEMIDLIST> Chain = ChainTo(Folder(Path, ExtractFileName(Path)));
    if (Chain.empty() || !DirectoryExists(Path))
        return false;
    Select(Chain);
    return true;
}

void TFolderBrowserForm::SelectRow(int32_t Row)
{
    if (Row < 0 || Row >= int32_t(rows_.size()))
        return;
    const int32_t Depth = rows_[size_t(Row)].Depth;
    std::vector<ITEMIDLIST> Chain;
    // The rows above at lower depths are the chosen row's ancestors.
    for (int32_t I = 0; I < Row; ++I)
        if (rows_[size_t(I)].Depth < Depth)
            Chain.push_back(rows_[size_t(I)].Item);
    Chain.push_back(rows_[size_t(Row)].Item);
    Select(Chain);
}

void TFolderBrowserForm::Select(const std::vector<ITEMIDLIST>& Chain)
{
    if (Chain.empty())
        return;
    // Chain items get depths 0, 1, 2 and so on. All children of the last item get the chain's
    // length, one deeper than it.
    rows_.clear();
    for (const ITEMIDLIST& Item : Chain)
        rows_.push_back({Item, int32_t(rows_.size())});
    for (ITEMIDLIST& Child : Children(Chain.back()))
        rows_.push_back({std::move(Child), int32_t(Chain.size())});
    TStrings& Items = *folders_->Items();
    Items.Clear();
    for (const TRow& Row : rows_)
        Items.Add(std::string(size_t(Row.Depth) * 2, ' ') + Row.Item.DisplayName);
    folders_->SetItemIndex(int32_t(Chain.size()) - 1);
    selection_ = std::make_unique<ITEMIDLIST>(Chain.back());
    // With BIF_RETURNONLYFSDIRS, OK is disabled on virtual folders, which have no path.
    ok_->SetEnabled(!(info_.ulFlags & BIF_RETURNONLYFSDIRS) || !selection_->Path.empty());
    // The selection's address is turned into an LPARAM that is held only while Notify runs.
    const ScopedPointerParam Selection(selection_.get());
    Notify(BFFM_SELCHANGED, Selection.Value());
}

void TFolderBrowserForm::FoldersClick(TObject*)
{
    SelectRow(folders_->ItemIndex());
}

// A nonzero WParam means LParam is a path, zero means an ITEMIDLIST. A null pointer or an
// unreachable target leaves the selection as it is. These messages never reach TForm.
void TFolderBrowserForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case BFFM_SETSELECTIONA:
        if (Message.WParam) {
            if (const char* Path = PointerFromParam<const char>(Message.LParam))
                SelectPath(Path);
        } else if (const auto* Item = PointerFromParam<const ITEMIDLIST>(Message.LParam))
            Select(ChainTo(*Item));
        return;
    case BFFM_SETSTATUSTEXTA:
        if (const char* Text = PointerFromParam<const char>(Message.LParam))
            status_->SetCaption(Text);
        return;
    case BFFM_ENABLEOK: ok_->SetEnabled(Message.LParam != 0); return;
    default: TForm::WndProc(Message);
    }
}
