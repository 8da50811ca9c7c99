/*
 * Runs the shell's folder browser with a create-folder button and a path edit added to its window,
 * and checks and makes folder paths. Execute calls Browse until a run ends without a restart
 * request. Browse opens the browser with this object as its client, so Initialized finds the tree
 * and buttons, adds the extra controls and selects Directory, and SelectionChanged keeps
 * CurrentPath and the edit in step. The create button and a refused typed path both set restart_,
 * which makes Execute reopen the browser on CurrentPath.
 */
#include "installer/wizard/routines_FileSystem.h"

#include "installer/engine/cmp_TTranslator.h"

#include "platform/classes/controls/InputQuery.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <cstring>

namespace {

// The comma expression lets the registration run at startup, whatever it returns, as the
// initializer of a constant.
const bool Registered = (RegisterClass(TOpenFolderDialog::StaticClass()), true);

constexpr UINT kCreateCaptionId = 703;
constexpr UINT kNewFolderPromptId = 8977;
constexpr UINT kTitleId = 9248;
// Used for an added control when the dialog's buttons or tree were not found.
constexpr RECT kDefaultControlRect{20, 230, 140, 253};
// The create button sits this many pixels above the OK button; kTreeShrink is taken off the tree's
// height for the path edit, which starts kEditTopGap below the tree.
constexpr int32_t kButtonRise = 22;
constexpr int32_t kTreeShrink = 60;
constexpr int32_t kEditTopGap = 15;
// An edit line is 21 high, as an auto-sized edit of the dialog's font is; the
// 13 pixels between the two gaps would cut its text.
constexpr int32_t kEditHeight = 21;
// Characters refused in any part of a path, besides control characters; the separators are absent
// because IsFolderPathOnMachine splits on them before it checks the parts.
constexpr char kInvalidCharacters[] = "<>:\"|?*";

bool StartsWithText(const std::string& Text, const char* Prefix)
{
    const std::size_t Length = std::strlen(Prefix);
    // The prefix test ignores case, so "SysTreeView32" matches "SYSTREE".
    return Text.size() >= Length && SameText(Text.substr(0, Length), Prefix);
}

std::string WindowClassOf(HWND Window)
{
    char Name[64] = {};
    GetClassNameA(Window, Name, sizeof Name);
    return Name;
}

// The window's rectangle in the dialog's client coordinates.
RECT RectInDialog(HWND Window, HWND Dialog)
{
    RECT R{};
    GetWindowRect(Window, &R);
    // A RECT is two POINTs in a row, so both corners are mapped from screen coordinates in one
    // call.
    MapWindowPoints(0, Dialog, reinterpret_cast<POINT*>(&R), 2);
    return R;
}

void PlaceControl(TControl& Control, const RECT& R)
{
    Control.SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
}

bool IsValidPathPart(const std::string& Part)
{
    // A part that ends in a blank or a dot is refused: "Data." fails while ".Data" passes.
    if (Part.empty() || Part == "." || Part == ".." || Part.back() == ' ' || Part.back() == '.')
        return false;
    for (const char C : Part)
        if (static_cast<unsigned char>(C) < ' ' || std::strchr(kInvalidCharacters, C))
            return false;
    return true;
}

void ShowPathError(const char* Text, const std::string& Path)
{
    MessageDlg(Format(TranslateText(Text), {Path}), mtError, MsgDlgButton(mbOK), 0);
}

constexpr char kNotAFolderPath[] = "\"%s\" is not a full folder path on a drive of this computer.";
constexpr char kCannotCreate[] = "The folder \"%s\" could not be created.";

} // namespace

std::string TOFDResourceStrings::Load(const char* Library, UINT Id)
{
    // The library is loaded and freed on each call; a missing library or string gives an empty
    // text because the buffer starts zeroed.
    const HMODULE Module = LoadLibraryA(Library);
    if (!Module)
        return {};
    char Text[1024] = {};
    LoadStringA(Module, Id, Text, sizeof Text);
    FreeLibrary(Module);
    return Text;
}

std::string TOFDResourceStrings::CreateButtonCaption()
{
    return Load("comdlg32.dll", kCreateCaptionId);
}

std::string TOFDResourceStrings::NewFolderPrompt()
{
    return Load("shell32.dll", kNewFolderPromptId);
}

std::string TOFDResourceStrings::DialogTitle()
{
    return Load("shell32.dll", kTitleId);
}

TOFDCreateButton::TOFDCreateButton(TComponent* AOwner, TOpenFolderDialog& Dialog) : TButton(AOwner), dialog_(Dialog)
{
}

void TOFDCreateButton::Click()
{
    // The base click runs first, so an OnClick handler sees the press before the folder is made
    // and the browser closes.
    TButton::Click();
    dialog_.CreateFolder();
}

TOFDPathEdit::TOFDPathEdit(TComponent* AOwner, TOpenFolderDialog& Dialog) : TCustomEdit(AOwner), dialog_(Dialog)
{
}

void TOFDPathEdit::KeyUp(WORD& Key, TShiftState Shift)
{
    TCustomEdit::KeyUp(Key, Shift);
    // The whole text is passed on every key release, even for keys that leave it unchanged.
    dialog_.PathTyped(Text());
}

bool IsFolderPathOnMachine(const std::string& Path)
{
    // The path needs at least "X:\" and must stay under MAX_PATH; UNC paths and drive-relative
    // ones like "C:Data" fail here.
    if (Path.size() < 3 || Path.size() >= MAX_PATH || Path[1] != ':' || (Path[2] != '\\' && Path[2] != '/'))
        return false;
    const std::string Root = Path.substr(0, 2) + "\\";
    // The drive must exist on this machine: an unknown type or a missing root refuses the path.
    const UINT Kind = GetDriveTypeA(Root.c_str());
    if (Kind == DRIVE_UNKNOWN || Kind == DRIVE_NO_ROOT_DIR)
        return false;
    std::string Rest = Path.substr(3);
    // One trailing separator is allowed and dropped; for "C:\" Rest is empty and the path is
    // accepted as a drive root.
    if (!Rest.empty() && (Rest.back() == '\\' || Rest.back() == '/'))
        Rest.pop_back();
    std::size_t From = 0;
    while (From < Rest.size()) {
        const std::size_t To = std::min(Rest.find_first_of("\\/", From), Rest.size());
        if (!IsValidPathPart(Rest.substr(From, To - From)))
            return false;
        From = To + 1;
    }
    // After the last part, From is one past Rest's end. With a doubled trailing separator, as in
    // C:\Data\\, Rest is "Data\" and the loop stops with From equal to its size, so the path is
    // refused. Doubled inner separators give an empty part, which IsValidPathPart refuses.
    return Rest.empty() || From == Rest.size() + 1;
}

TMadeFolders::TMadeFolders(const std::string& Path)
{
    if (!IsFolderPathOnMachine(Path))
        return;
    std::vector<std::string> Missing;
    // Walks up until a folder exists or only a drive root is left, collecting the missing ones
    // deepest first. For C:\A\B\C with only C:\A present, Missing is C:\A\B\C, then C:\A\B.
    for (std::string Folder = ExcludeTrailingBackslash(Path); Folder.size() > 3 && !DirectoryExists(Folder);
         Folder = ExtractFileDir(Folder))
        Missing.push_back(Folder);
    // Folders are made parents first, and the loop stops at the first failure, so made_ holds only
    // the folders this object created.
    for (auto Folder = Missing.rbegin(); Folder != Missing.rend() && CreateDir(*Folder); ++Folder)
        made_.push_back(*Folder);
}

TMadeFolders::~TMadeFolders()
{
    // Deepest first, so each parent is empty by the time it is removed, unless something else was
    // put in it.
    for (auto Folder = made_.rbegin(); Folder != made_.rend(); ++Folder)
        RemoveDir(*Folder);
}

void ReportNotAFolderPath(const std::string& Path)
{
    ShowPathError(kNotAFolderPath, Path);
}

const TMetaClass& TOpenFolderDialog::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TOpenFolderDialog>("TOpenFolderDialog", &TComponent::StaticClass()).Build();
    return Class;
}

bool TOpenFolderDialog::Execute()
{
    for (;;) {
        // Each pass starts with no restart request; CreateFolder and a refused typed path set one
        // during Browse.
        restart_ = false;
        const bool Result = Browse();
        if (!restart_)
            return Result;
        // Reopens where the last run left off: at the new folder after a create, or at the old
        // Directory after a refused path.
        directory_ = currentPath_;
    }
}

bool TOpenFolderDialog::Browse()
{
    // Clears what the last opening left, before the browser's callbacks fill in the handles again.
    Forget();
    const std::string Title = Format(TOFDResourceStrings::DialogTitle(), {});
    BROWSEINFOA Info;
    Info.hwndOwner = GetActiveWindow();
    Info.lpszTitle = Title.c_str();
    Info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST Chosen = BrowseForFolder(Info, *this);
    // Cleared again because the handles and the added controls end with the browser's window.
    Forget();
    bool Result = Chosen != nullptr;
    // With the edit shown, OK takes CurrentPath, which may be a typed path that does not exist
    // yet, in place of the chosen item.
    if (Chosen && showPathEdit_)
        Result = TakeTypedPath();
    else if (Chosen) {
        char Path[MAX_PATH] = {};
        SHGetPathFromIDListA(Chosen, Path);
        directory_ = Path;
    }
    // The item list is released on every path; CoTaskMemFree does nothing with null.
    CoTaskMemFree(Chosen);
    return Result;
}

// OK with the path edit: the current path is made and chosen. A path that is
// no full path on the machine, or can't be made, is refused and the browser
// opens again where it started.
bool TOpenFolderDialog::TakeTypedPath()
{
    const char* Error = !IsFolderPathOnMachine(currentPath_) ? kNotAFolderPath
        : !ForceDirectories(currentPath_)                    ? kCannotCreate
                                                             : nullptr;
    if (Error) {
        ShowPathError(Error, currentPath_);
        currentPath_ = directory_;
        restart_ = true;
        return false;
    }
    directory_ = currentPath_;
    return true;
}

void TOpenFolderDialog::Forget()
{
    dialog_ = tree_ = okButton_ = cancelButton_ = 0;
    treeRect_ = okRect_ = cancelRect_ = RECT{};
    createButton_ = nullptr;
    pathEdit_ = nullptr;
    typing_ = false;
}

void TOpenFolderDialog::Initialized(HWND Dialog)
{
    dialog_ = Dialog;
    // The dialog's own windows are found before any control is added, so the added controls are
    // placed against the tree and OK button.
    FindDialogWindows();
    if (showCreateButton_)
        AddCreateButton();
    if (showPathEdit_)
        AddPathEdit();
    // Keeps the tree's selection shown while focus is in the path edit.
    if (tree_)
        SetWindowLongA(tree_, GWL_STYLE, GetWindowLongA(tree_, GWL_STYLE) | LONG(TVS_SHOWSELALWAYS));
    // SelectPath walks up to the nearest existing folder of Directory before selecting it.
    SelectPath(directory_);
}

void TOpenFolderDialog::FindDialogWindows()
{
    EnumChildWindows(
        dialog_,
        [this](HWND Child, LPARAM) {
            const std::string Class = WindowClassOf(Child);
            // The first tree found is the folder tree. The first button becomes OK and the second
            // Cancel; any later buttons are ignored.
            if (!tree_ && StartsWithText(Class, "SYSTREE")) {
                tree_ = Child;
                treeRect_ = RectInDialog(Child, dialog_);
            } else if (StartsWithText(Class, "BUTTON") && !cancelButton_) {
                HWND& Button = okButton_ ? cancelButton_ : okButton_;
                Button = Child;
                (okButton_ == Child ? okRect_ : cancelRect_) = RectInDialog(Child, dialog_);
            }
            return TRUE;
        },
        0);
}

void TOpenFolderDialog::AddCreateButton()
{
    TWinControl* Form = FindControl(dialog_);
    if (!Form)
        return;
    RECT R = kDefaultControlRect;
    if (okButton_ && cancelButton_) {
        // Step is the distance from OK to Cancel. With OK at left 200 and Cancel at 280, the
        // create button gets left 120 and sits 22 pixels higher; then its left edge is pulled out
        // to the tree's left.
        const int32_t Step = cancelRect_.left - okRect_.left;
        R = RECT{okRect_.left - Step, okRect_.top - kButtonRise, okRect_.right - Step, okRect_.bottom - kButtonRise};
        if (tree_)
            R.left = treeRect_.left;
    }
    createButton_ = new TOFDCreateButton(Form, *this);
    createButton_->SetName("CreateFolderButton");
    PlaceControl(*createButton_, R);
    createButton_->SetCaption(TOFDResourceStrings::CreateButtonCaption());
    createButton_->SetParent(Form);
}

void TOpenFolderDialog::AddPathEdit()
{
    TWinControl* Form = FindControl(dialog_);
    if (!Form)
        return;
    if (tree_) {
        // With a tree bottom of 300, the tree ends at 240 and the edit spans 255 to 276 across the
        // tree's width.
        treeRect_.bottom -= kTreeShrink;
        MoveWindow(tree_, treeRect_.left, treeRect_.top, treeRect_.right - treeRect_.left,
                   treeRect_.bottom - treeRect_.top, TRUE);
    }
    RECT R = kDefaultControlRect;
    if (okButton_ && tree_)
        R = RECT{treeRect_.left, treeRect_.bottom + kEditTopGap, treeRect_.right,
                 treeRect_.bottom + kEditTopGap + kEditHeight};
    pathEdit_ = new TOFDPathEdit(Form, *this);
    pathEdit_->SetName("PathEdit");
    PlaceControl(*pathEdit_, R);
    pathEdit_->SetParent(Form);
}

void TOpenFolderDialog::SelectionChanged(HWND, LPCITEMIDLIST Selection)
{
    char Path[MAX_PATH] = {};
    SHGetPathFromIDListA(Selection, Path);
    currentPath_ = Path;
    // While typing_ is set, the selection follows the edit, and the edit is not overwritten
    // mid-word with the nearest existing folder.
    if (pathEdit_ && !typing_)
        pathEdit_->SetText(currentPath_);
    if (createButton_)
        createButton_->SetVisible(okButton_ && IsWindowEnabled(okButton_));
}

void TOpenFolderDialog::PathTyped(const std::string& Path)
{
    typing_ = true;
    SelectPath(Path);
    typing_ = false;
    // Set after SelectPath, so OK and the create button take the typed text and not the existing
    // folder the browser moved to.
    currentPath_ = Path;
}

void TOpenFolderDialog::SelectPath(const std::string& Path)
{
    std::string Folder = Path;
    // Cuts at the last backslash until an existing folder remains: "C:\Data\New\Sub" with only
    // C:\Data present ends as "C:\Data". Slashes are not cut at.
    while (!Trim(Folder).empty() && !DirectoryExists(Folder)) {
        const std::size_t Cut = Folder.rfind('\\');
        Folder = Cut == std::string::npos ? std::string() : Folder.substr(0, Cut);
    }
    // If nothing exists, or no browser is running, the selection stays as it is.
    if (Trim(Folder).empty() || !dialog_)
        return;
    // Drive roots keep their backslash ("C:" becomes "C:\"); other folders lose it.
    Folder = Folder.size() > 3 ? ExcludeTrailingBackslash(Folder) : IncludeTrailingBackslash(Folder);
    const ScopedPointerParam Text(Folder.c_str());
    // TRUE in wParam tells the browser that lParam is a path text.
    SendMessageA(dialog_, BFFM_SETSELECTIONA, TRUE, Text.Value());
}

void TOpenFolderDialog::CreateFolder()
{
    bool Allow = true;
    // A handler can set Allow to false to stop the folder from being made.
    if (OnCreateFolder)
        OnCreateFolder(this, Allow);
    if (!Allow)
        return;
    const std::string Target = NewFolderPath();
    if (Target.empty())
        return;
    // Errors are shown while the browser stays open, so the user can try again.
    if (!IsFolderPathOnMachine(Target))
        return ReportNotAFolderPath(Target);
    if (!ForceDirectories(Target))
        return ShowPathError(kCannotCreate, Target);
    currentPath_ = Target;
    // The browser closes through OK, and Execute reopens it on the new folder.
    restart_ = true;
    PressOk();
}

std::string TOpenFolderDialog::NewFolderPath()
{
    // A typed path that does not exist yet is made as typed, without asking for a name.
    if (pathEdit_ && !DirectoryExists(pathEdit_->Text()))
        return pathEdit_->Text();
    const std::string Caption = TOFDResourceStrings::CreateButtonCaption();
    std::string Name;
    if (!InputQuery(Caption, TOFDResourceStrings::NewFolderPrompt(), Name) || Trim(Name).empty())
        return {};
    // The given name is made below the current folder: "New" under "C:\Data" gives "C:\Data\New".
    return IncludeTrailingBackslash(currentPath_) + Name;
}

void TOpenFolderDialog::PressOk()
{
    // Acts only when the OK window is known as a TButton; its click closes the browser as a user's
    // press would.
    if (auto* Ok = dynamic_cast<TButton*>(FindControl(okButton_)))
        Ok->Click();
}
