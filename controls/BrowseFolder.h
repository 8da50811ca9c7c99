// TBrowseFolder: runs the shell's folder browser and returns the chosen
// folder in Directory. Around the dialog it centres it over the foreground
// window, preselects Directory, can show the selection's path shortened in
// the status line, enables OK only for file-system folders and can add one
// push button or check box to the dialog.
#pragma once

#include "platform/classes/controls/FolderBrowser.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/Component.h"

#include <string>

enum TBrowseInfoFlags {
    bfFileSysDirsOnly,
    bfDontGoBelowDomain,
    bfStatusText,
    bfFileSysAncestors,
    bfBrowseForComputer,
    bfBrowseForPrinter
};
const TEnumType& BrowseInfoFlagsType();
using TBrowseInfoFlagSet = uint32_t; // bit n = TBrowseInfoFlags n

enum TSHFolders {
    foDesktop,
    foDesktopExpanded,
    foPrograms,
    foControlPanel,
    foPrinters,
    foPersonal,
    foFavorites,
    foStartup,
    foRecent,
    foSendto,
    foRecycleBin,
    foStartMenu,
    foDesktopDirectory,
    foMyComputer,
    foNetwork,
    foNetworkNeighborhood,
    foFonts,
    foTemplates
};
const TEnumType& SHFoldersType();

enum TCustomButtonType { btPushButton, btCheckBox };
const TEnumType& CustomButtonTypeType();

// A path longer than Limit with more than three parts: the second part
// becomes "..." and the parts after it go, first to last, until the text
// fits or three parts are left.
std::string ShortenPath(const std::string& Path, std::size_t Limit = 35);

// What the owner of a running folder browser hears: the dialog is up, the
// selection changed.
class TFolderBrowserClient {
public:
    virtual void Initialized(HWND Dialog) = 0;
    virtual void SelectionChanged(HWND Dialog, LPCITEMIDLIST Selection) = 0;

protected:
    ~TFolderBrowserClient() = default;
};

// Runs the shell's folder browser on Info, whose callback goes to Client;
// the chosen item (for CoTaskMemFree), null after Cancel.
LPITEMIDLIST BrowseForFolder(BROWSEINFOA& Info, TFolderBrowserClient& Client);

using TBFInitializedEvent = std::function<void(TObject* Sender, HWND DialogHandle)>;
using TBFSelectionChangedEvent =
    std::function<void(TObject* Sender, HWND DialogHandle, const std::string& Path, LPCITEMIDLIST Selection)>;

class TBrowseFolder : public TComponent, private TFolderBrowserClient {
public:
    explicit TBrowseFolder(TComponent* AOwner) : TComponent(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Runs the dialog; True with Directory set when the user chose a folder
    // with OK, False (Directory unchanged) after Cancel.
    bool Execute();

    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value) { directory_ = Value; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }
    TBrowseInfoFlagSet Flags() const { return flags_; }
    void SetFlags(TBrowseInfoFlagSet Value) { flags_ = Value; }
    bool ShowPathInStatusArea() const { return showPathInStatusArea_; }
    void SetShowPathInStatusArea(bool Value) { showPathInStatusArea_ = Value; }
    TSHFolders RootFolder() const { return rootFolder_; }
    void SetRootFolder(TSHFolders Value) { rootFolder_ = Value; }
    bool CustomButtonVisible() const { return customButtonVisible_; }
    void SetCustomButtonVisible(bool Value) { customButtonVisible_ = Value; }
    bool CustomButtonEnabled() const { return customButtonEnabled_; }
    void SetCustomButtonEnabled(bool Value);
    const std::string& CustomButtonCaption() const { return customButtonCaption_; }
    void SetCustomButtonCaption(const std::string& Value);
    int32_t CustomButtonWidth() const { return customButtonWidth_; }
    void SetCustomButtonWidth(int32_t Value);
    TCustomButtonType CustomButtonType() const { return customButtonType_; }
    void SetCustomButtonType(TCustomButtonType Value) { customButtonType_ = Value; }
    bool CustomButtonChecked() const { return customButtonChecked_; }
    void SetCustomButtonChecked(bool Value) { customButtonChecked_ = Value; }
    bool SyncCustomButton() const { return syncCustomButton_; }
    void SetSyncCustomButton(bool Value) { syncCustomButton_ = Value; }

    // The dialog's window while it runs, 0 otherwise.
    HWND DialogHandle() const { return dialog_; }
    // The path of the folder selected now (or last).
    const std::string& Selection() const { return selection_; }

    TBFInitializedEvent OnInitialized;
    TBFSelectionChangedEvent OnSelectionChanged;
    TBFInitializedEvent OnCustomButtonClick;

private:
    HWND OwnerWindow() const;
    void Initialized(HWND Dialog) override;
    void SelectionChanged(HWND Dialog, LPCITEMIDLIST Selection) override;
    void CenterOverForeground(HWND Dialog);
    void CreateCustomButton(HWND Dialog);
    void CustomButtonClick(TObject* Sender);
    UINT ShellFlags() const;

    std::string directory_;
    std::string title_;
    TBrowseInfoFlagSet flags_ = (1u << bfFileSysDirsOnly) | (1u << bfStatusText);
    bool showPathInStatusArea_ = false;
    TSHFolders rootFolder_ = foDesktopExpanded;
    bool customButtonVisible_ = false;
    bool customButtonEnabled_ = true;
    std::string customButtonCaption_;
    int32_t customButtonWidth_ = 75;
    TCustomButtonType customButtonType_ = btPushButton;
    bool customButtonChecked_ = false;
    bool syncCustomButton_ = false;

    HWND dialog_ = 0;
    TButtonControl* customButton_ = nullptr;
    bool boxChecked_ = false; // the check box's state while the dialog runs
    std::string selection_;
};
