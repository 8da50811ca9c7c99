// TOpenFolderDialog: the shell's folder browser with two controls of its own
// placed into the browser's window: a button that makes a new folder and an
// edit in which a path can be typed. A folder made there, or a typed path
// that does not exist yet, is created when the user chooses it.
#pragma once

#include "controls/BrowseFolder.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/FolderBrowser.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/Component.h"

#include <functional>
#include <string>
#include <vector>

class TOpenFolderDialog;

// The captions and prompts of the dialog, read from the system's libraries
// each time they are needed, so they are in the system's language; empty
// when the library or the string is missing.
class TOFDResourceStrings {
public:
    static std::string CreateButtonCaption(); // also the new-folder question's title
    static std::string NewFolderPrompt();
    static std::string DialogTitle();

private:
    static std::string Load(const char* Library, UINT Id);
};

// The button that makes a new folder below the current one.
class TOFDCreateButton : public TButton {
public:
    TOFDCreateButton(TComponent* AOwner, TOpenFolderDialog& Dialog);
    void Click() override;

private:
    TOpenFolderDialog& dialog_;
};

// The edit in which a path can be typed; each key release selects it.
class TOFDPathEdit : public TCustomEdit {
public:
    TOFDPathEdit(TComponent* AOwner, TOpenFolderDialog& Dialog);

protected:
    void KeyUp(WORD& Key, TShiftState Shift) override;

private:
    TOpenFolderDialog& dialog_;
};

using TOFDCreateFolderEvent = std::function<void(TObject* Sender, bool& Allow)>;

// True for a full path on one of the machine's drives ("C:\Music"): a drive
// letter the machine has, a backslash (or slash) after the colon, and parts
// that are no "." or "..", end in no blank or dot and hold no character a
// file name can't have.
bool IsFolderPathOnMachine(const std::string& Path);
// Tells the user in an error box that Path is no such path.
void ReportNotAFolderPath(const std::string& Path);

// Makes the missing folders of a full path on the machine, parents first,
// and removes each of them again when it goes, deepest first; a folder that
// is no longer empty stays. A path that is no full path makes nothing.
class TMadeFolders {
public:
    explicit TMadeFolders(const std::string& Path);
    ~TMadeFolders();
    TMadeFolders(const TMadeFolders&) = delete;
    TMadeFolders& operator=(const TMadeFolders&) = delete;
    const std::vector<std::string>& Folders() const { return made_; }

private:
    std::vector<std::string> made_;
};

class TOpenFolderDialog : public TComponent, private TFolderBrowserClient {
public:
    explicit TOpenFolderDialog(TComponent* AOwner) : TComponent(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // True when a folder was chosen; Directory then holds it.
    bool Execute();

    bool ShowCreateButton() const { return showCreateButton_; }
    void SetShowCreateButton(bool Value) { showCreateButton_ = Value; }
    bool ShowPathEdit() const { return showPathEdit_; }
    void SetShowPathEdit(bool Value) { showPathEdit_ = Value; }
    // The initial folder before Execute, the chosen one after it.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value) { directory_ = Value; }
    // The path that follows the selection and the edit.
    const std::string& CurrentPath() const { return currentPath_; }
    // The dialog's own controls while it runs, null otherwise.
    TOFDCreateButton* CreateButton() const { return createButton_; }
    TOFDPathEdit* PathEdit() const { return pathEdit_; }

    TOFDCreateFolderEvent OnCreateFolder;

    // The create button's click: makes a folder and reopens the browser on it.
    void CreateFolder();
    // A key was released in the path edit.
    void PathTyped(const std::string& Path);

private:
    // One opening of the browser; false after Cancel.
    bool Browse();
    bool TakeTypedPath();
    void Initialized(HWND Dialog) override;
    void SelectionChanged(HWND Dialog, LPCITEMIDLIST Selection) override;
    void FindDialogWindows();
    void AddCreateButton();
    void AddPathEdit();
    void Forget();
    // Selects the nearest existing folder of Path in the browser.
    void SelectPath(const std::string& Path);
    // The folder to be made from the create button; empty when there is none.
    std::string NewFolderPath();
    void PressOk();

    bool showCreateButton_ = true;
    bool showPathEdit_ = true;
    std::string directory_;
    std::string currentPath_;
    bool restart_ = false;
    bool typing_ = false;

    HWND dialog_ = 0;
    HWND tree_ = 0;
    HWND okButton_ = 0;
    HWND cancelButton_ = 0;
    RECT treeRect_{};
    RECT okRect_{};
    RECT cancelRect_{};
    TOFDCreateButton* createButton_ = nullptr; // owned by the browser's window
    TOFDPathEdit* pathEdit_ = nullptr;
};
