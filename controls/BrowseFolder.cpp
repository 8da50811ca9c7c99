/*
 * Wraps the shell's folder-browse dialog in a component with published properties. Execute builds
 * a BROWSEINFOA from the properties, taking the root from kRootCsidl and the flags from
 * ShellFlags. BrowseForFolder sends the dialog's callback through BrowserCallback to the
 * component's Initialized and SelectionChanged. Initialized records the dialog handle, centres the
 * dialog, preselects Directory and may add the custom button; SelectionChanged keeps selection_
 * current and sets the status text and the OK button. dialog_ and customButton_ hold values only
 * between Initialized and Execute's return, which clears them; boxChecked_ carries the check box's
 * state through the run and is copied to CustomButtonChecked only when a folder was chosen.
 */
#include "controls/BrowseFolder.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <vector>

namespace {

// Registration runs during static initialisation, as a side effect of initialising this constant.
const bool Registered = (RegisterClass(TBrowseFolder::StaticClass()), true);

constexpr int32_t kDefaultButtonWidth = 75;
// Indexed by TBrowseInfoFlags: bit n of Flags selects kShellFlags[n], so this order must follow
// the enum's order.
constexpr UINT kShellFlags[] = {BIF_RETURNONLYFSDIRS,  BIF_DONTGOBELOWDOMAIN, BIF_STATUSTEXT,
                                BIF_RETURNFSANCESTORS, BIF_BROWSEFORCOMPUTER, BIF_BROWSEFORPRINTER};
// The root of each TSHFolders member; -1 for the whole name space.
constexpr int32_t kRootCsidl[] = {CSIDL_DESKTOP,
                                  -1,
                                  CSIDL_PROGRAMS,
                                  CSIDL_CONTROLS,
                                  CSIDL_PRINTERS,
                                  CSIDL_PERSONAL,
                                  CSIDL_FAVORITES,
                                  CSIDL_STARTUP,
                                  CSIDL_RECENT,
                                  CSIDL_SENDTO,
                                  CSIDL_BITBUCKET,
                                  CSIDL_STARTMENU,
                                  CSIDL_DESKTOPDIRECTORY,
                                  CSIDL_DRIVES,
                                  CSIDL_NETWORK,
                                  CSIDL_NETHOOD,
                                  CSIDL_FONTS,
                                  CSIDL_TEMPLATES};

// Replaces the second part of a path in ShortenPath.
constexpr char kEllipsis[] = "...";

// Splits at every backslash and keeps empty parts: "C:\aa\bb" gives {"C:", "aa", "bb"}, a trailing
// backslash gives a trailing empty part, and an empty string gives one empty part, so the result
// is never empty.
std::vector<std::string> SplitPath(const std::string& Path)
{
    std::vector<std::string> Parts;
    std::size_t From = 0;
    for (std::size_t To; (To = Path.find('\\', From)) != std::string::npos; From = To + 1)
        Parts.push_back(Path.substr(From, To - From));
    Parts.push_back(Path.substr(From));
    return Parts;
}

// Inverse of SplitPath. It reads front(), so Parts must not be empty; ShortenPath only passes
// SplitPath's output, which always has at least one part.
std::string JoinPath(const std::vector<std::string>& Parts)
{
    std::string Text = Parts.front();
    for (std::size_t I = 1; I < Parts.size(); ++I)
        Text += "\\" + Parts[I];
    return Text;
}

} // namespace

// Names in the bit order of TBrowseInfoFlags, for the set type of the Flags property; the static
// is built on the first call.
const TEnumType& BrowseInfoFlagsType()
{
    static const TEnumType Type("TBrowseInfoFlags",
                                {"bfFileSysDirsOnly", "bfDontGoBelowDomain", "bfStatusText", "bfFileSysAncestors",
                                 "bfBrowseForComputer", "bfBrowseForPrinter"});
    return Type;
}

const TEnumType& SHFoldersType()
{
    static const TEnumType Type("TSHFolders",
                                {"foDesktop", "foDesktopExpanded", "foPrograms", "foControlPanel", "foPrinters",
                                 "foPersonal", "foFavorites", "foStartup", "foRecent", "foSendto", "foRecycleBin",
                                 "foStartMenu", "foDesktopDirectory", "foMyComputer", "foNetwork",
                                 "foNetworkNeighborhood", "foFonts", "foTemplates"});
    return Type;
}

const TEnumType& CustomButtonTypeType()
{
    static const TEnumType Type("TCustomButtonType", {"btPushButton", "btCheckBox"});
    return Type;
}

namespace {

// Data is the lParam that BrowseForFolder stored. A null client, and every message other than the
// two handled here, does nothing. The callback always returns 0.
int32_t BrowserCallback(HWND Dialog, UINT Message, LPARAM Param, LPARAM Data)
{
    auto* Client = PointerFromParam<TFolderBrowserClient>(Data);
    if (!Client)
        return 0;
    if (Message == BFFM_INITIALIZED)
        Client->Initialized(Dialog);
    else if (Message == BFFM_SELCHANGED)
        Client->SelectionChanged(Dialog, PointerFromParam<const ITEMIDLIST>(Param));
    return 0;
}

} // namespace

// The client pointer is wrapped in a ScopedPointerParam that lives until SHBrowseForFolderA
// returns, so it covers every callback of the modal dialog. Any lpfn and lParam the caller had put
// into Info are overwritten.
LPITEMIDLIST BrowseForFolder(BROWSEINFOA& Info, TFolderBrowserClient& Client)
{
    const ScopedPointerParam Self(&Client);
    Info.lpfn = &BrowserCallback;
    Info.lParam = Self.Value();
    return SHBrowseForFolderA(&Info);
}

// With Limit 10, "C:\aa\bb\cc\dd" (14 chars, 5 parts) becomes "C:\...\bb\cc\dd" (15). Dropping
// "bb" gives "C:\...\cc\dd" (12), and dropping "cc" gives "C:\...\dd" (9), which fits. The result
// can still be longer than Limit once only three parts are left.
std::string ShortenPath(const std::string& Path, std::size_t Limit)
{
    std::vector<std::string> Parts = SplitPath(Path);
    if (Path.size() <= Limit || Parts.size() <= 3)
        return Path;
    Parts[1] = kEllipsis;
    while (JoinPath(Parts).size() > Limit && Parts.size() > 3)
        Parts.erase(Parts.begin() + 2);
    return JoinPath(Parts);
}

// The defaults declared here are the same as the member initialisers in the header; Directory,
// Title and CustomButtonCaption have none.
const TMetaClass& TBrowseFolder::StaticClass()
{
    using T = TBrowseFolder;
    static const TMetaClass Class =
        TClassBuilder<T>("TBrowseFolder", &TComponent::StaticClass())
            .String("Directory", &T::Directory, &T::SetDirectory)
            .String("Title", &T::Title, &T::SetTitle)
            .Set("Flags", BrowseInfoFlagsType(), &T::Flags, &T::SetFlags)
            .Default((1u << bfFileSysDirsOnly) | (1u << bfStatusText))
            .Boolean("ShowPathInStatusArea", &T::ShowPathInStatusArea, &T::SetShowPathInStatusArea)
            .Default(false)
            .Enum("RootFolder", SHFoldersType(), &T::RootFolder, &T::SetRootFolder)
            .Default(foDesktopExpanded)
            .Boolean("CustomButtonVisible", &T::CustomButtonVisible, &T::SetCustomButtonVisible)
            .Default(false)
            .Boolean("CustomButtonEnabled", &T::CustomButtonEnabled, &T::SetCustomButtonEnabled)
            .Default(true)
            .String("CustomButtonCaption", &T::CustomButtonCaption, &T::SetCustomButtonCaption)
            .Integer("CustomButtonWidth", &T::CustomButtonWidth, &T::SetCustomButtonWidth)
            .Default(kDefaultButtonWidth)
            .Enum("CustomButtonType", CustomButtonTypeType(), &T::CustomButtonType, &T::SetCustomButtonType)
            .Default(btPushButton)
            .Boolean("CustomButtonChecked", &T::CustomButtonChecked, &T::SetCustomButtonChecked)
            .Default(false)
            .Boolean("SyncCustomButton", &T::SyncCustomButton, &T::SetSyncCustomButton)
            .Default(false)
            .Event("OnInitialized", &T::OnInitialized)
            .Event("OnSelectionChanged", &T::OnSelectionChanged)
            .Event("OnCustomButtonClick", &T::OnCustomButtonClick)
            .Build();
    return Class;
}

// The live button changes only while the dialog runs. Otherwise the value is only stored, and
// CreateCustomButton applies it. SelectionChanged also calls this when SyncCustomButton is set, so
// the property keeps the last selection's state after the dialog closes.
void TBrowseFolder::SetCustomButtonEnabled(bool Value)
{
    customButtonEnabled_ = Value;
    if (customButton_)
        customButton_->SetEnabled(Value);
}

void TBrowseFolder::SetCustomButtonCaption(const std::string& Value)
{
    customButtonCaption_ = Value;
    if (customButton_)
        customButton_->SetCaption(Value);
}

// A zero or negative width falls back to the default: SetCustomButtonWidth(0) stores 75.
void TBrowseFolder::SetCustomButtonWidth(int32_t Value)
{
    customButtonWidth_ = Value > 0 ? Value : kDefaultButtonWidth;
}

// Each set bit n adds kShellFlags[n]. With the default flags (bits 0 and 2) the result is
// BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT. Bits above 5 are ignored.
UINT TBrowseFolder::ShellFlags() const
{
    UINT Result = 0;
    for (std::size_t I = 0; I < std::size(kShellFlags); ++I)
        if (flags_ & (1u << I))
            Result |= kShellFlags[I];
    return Result;
}

// Prefers a windowed owner component, then the application's main form; with neither it returns 0.
HWND TBrowseFolder::OwnerWindow() const
{
    if (auto* Windowed = dynamic_cast<TWinControl*>(Owner()))
        return Windowed->Handle();
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    return Main ? Main->Handle() : 0;
}

// For the foDesktopExpanded entry (-1), Root stays null and the dialog gets no pidlRoot. title_
// must stay unchanged during the modal call because Info points into it. boxChecked_ is seeded
// first, so a run without clicks reports the property's own value.
bool TBrowseFolder::Execute()
{
    char DisplayName[MAX_PATH] = {};
    LPITEMIDLIST Root = nullptr;
    if (kRootCsidl[rootFolder_] >= 0)
        SHGetSpecialFolderLocation(OwnerWindow(), kRootCsidl[rootFolder_], &Root);
    BROWSEINFOA Info;
    Info.hwndOwner = OwnerWindow();
    Info.pidlRoot = Root;
    Info.pszDisplayName = DisplayName;
    Info.lpszTitle = title_.c_str();
    Info.ulFlags = ShellFlags();
    boxChecked_ = customButtonChecked_;
    LPITEMIDLIST Chosen = BrowseForFolder(Info, *this);
    // The dialog window is gone once the call returns. The button was created on the dialog's
    // form, so both references are dropped here.
    dialog_ = 0;
    customButton_ = nullptr;
    if (Chosen) {
        char Path[MAX_PATH] = {};
        SHGetPathFromIDListA(Chosen, Path);
        directory_ = selection_ = Path;
        // The check box's state counts only when the user confirmed with OK; after Cancel,
        // CustomButtonChecked is left alone.
        if (customButtonVisible_ && customButtonType_ == btCheckBox)
            customButtonChecked_ = boxChecked_;
    }
    CoTaskMemFree(Chosen);
    CoTaskMemFree(Root);
    return Chosen != nullptr;
}

// Called for BFFM_INITIALIZED. Directory is preselected only if it names an existing folder; with
// wParam TRUE, BFFM_SETSELECTIONA takes lParam as a path string. OnInitialized runs last, after
// the dialog is centred, preselected and given its button.
void TBrowseFolder::Initialized(HWND Dialog)
{
    dialog_ = Dialog;
    CenterOverForeground(Dialog);
    if (!directory_.empty() && DirectoryExists(directory_)) {
        const ScopedPointerParam Path(directory_.c_str());
        SendMessageA(Dialog, BFFM_SETSELECTIONA, TRUE, Path.Value());
    }
    if (customButtonVisible_)
        CreateCustomButton(Dialog);
    if (OnInitialized)
        OnInitialized(this, Dialog);
}

// Centres the dialog horizontally over the foreground window and puts its top a quarter of the way
// down that window. With the foreground at left 100, right 900, top 50, bottom 650 and a dialog
// 400 wide: X = 100 + 400 - 200 = 300 and Y = 50 + 150 = 200. Nothing moves when there is no
// foreground window, when the foreground window is the dialog itself, or when either rectangle
// can't be read.
void TBrowseFolder::CenterOverForeground(HWND Dialog)
{
    const HWND Foreground = GetForegroundWindow();
    RECT Over;
    RECT Own;
    if (!Foreground || Foreground == Dialog || !GetWindowRect(Foreground, &Over) || !GetWindowRect(Dialog, &Own))
        return;
    const int32_t X = Over.left + (Over.right - Over.left) / 2 - (Own.right - Own.left) / 2;
    const int32_t Y = Over.top + (Over.bottom - Over.top) / 4;
    SetWindowPos(Dialog, 0, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// FileSystem is false for items that SHGetPathFromIDListA can't turn into a path. OK is disabled
// for those and, with SyncCustomButton, so is the custom button. The status text shows the path
// shortened to ShortenPath's default limit of 35.
void TBrowseFolder::SelectionChanged(HWND Dialog, LPCITEMIDLIST Selection)
{
    char Path[MAX_PATH] = {};
    const bool FileSystem = SHGetPathFromIDListA(Selection, Path);
    selection_ = Path;
    if (showPathInStatusArea_) {
        const std::string Shown = ShortenPath(selection_);
        const ScopedPointerParam Text(Shown.c_str());
        SendMessageA(Dialog, BFFM_SETSTATUSTEXTA, 0, Text.Value());
    }
    SendMessageA(Dialog, BFFM_ENABLEOK, 0, FileSystem ? 1 : 0);
    if (syncCustomButton_)
        SetCustomButtonEnabled(FileSystem);
    if (OnSelectionChanged)
        OnSelectionChanged(this, Dialog, selection_, Selection);
}

// FindControl maps the dialog's handle to a control. When it finds none, no button is made and
// customButton_ stays null, so the setters only store values. The lambda captures this, which
// stays valid because the dialog ends before Execute returns.
void TBrowseFolder::CreateCustomButton(HWND Dialog)
{
    TWinControl* Form = FindControl(Dialog);
    if (!Form)
        return;
    TButtonControl* Button = nullptr;
    if (customButtonType_ == btCheckBox) {
        auto* Box = new TCheckBox(Form);
        Box->SetChecked(customButtonChecked_);
        Button = Box;
    } else
        Button = new TButton(Form);
    Button->SetName("CustomButton");
    Button->SetBounds(12, 270, customButtonWidth_, 23);
    Button->SetCaption(customButtonCaption_);
    Button->SetEnabled(customButtonEnabled_);
    Button->OnClick = [this](TObject* Sender) { CustomButtonClick(Sender); };
    Button->SetParent(Form);
    customButton_ = Button;
}

// A check box's state goes into boxChecked_, which Execute copies on OK; a push button leaves it
// unchanged.
void TBrowseFolder::CustomButtonClick(TObject* Sender)
{
    if (auto* Box = dynamic_cast<TCheckBox*>(Sender))
        boxChecked_ = Box->Checked();
    if (OnCustomButtonClick)
        OnCustomButtonClick(this, dialog_);
}
