// The shell's folder browser (SHBrowseForFolderA) as a modal dialog of the
// component library: a title, an optional status line, the name space as an
// outline (the selected folder's ancestors down from the root, then its
// subfolders), OK and Cancel. The caller's callback hears BFFM_INITIALIZED
// and BFFM_SELCHANGED and may send BFFM_SETSELECTIONA, BFFM_SETSTATUSTEXTA
// and BFFM_ENABLEOK to the dialog (text and path parameters through
// ScopedPointerParam). Its outline and buttons have the shell dialog's window
// classes ("SysTreeView32", "Button"), so a callback can find them and place
// controls of its own beside them. The scripted user answers it like any
// modal form.
#pragma once

#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/win/user/ShellFolders.h"

#include <memory>
#include <vector>

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
constexpr UINT BIF_BROWSEFORCOMPUTER = 0x1000;
constexpr UINT BIF_BROWSEFORPRINTER = 0x2000;

// The tree style that keeps the selection shown while the tree has no focus.
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSTATUSTEXTA = WM_USER + 100;
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;

using BFFCALLBACK = int32_t (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOA {
    HWND hwndOwner = 0;
    LPCITEMIDLIST pidlRoot = nullptr; // null: the whole name space
    char* pszDisplayName = nullptr;   // MAX_PATH bytes for the chosen folder's name
    const char* lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int32_t iImage = 0;
};

// The chosen folder's item id list (free it with CoTaskMemFree), or null
// after Cancel.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* lpbi);

class TFolderBrowserForm : public TForm {
public:
    TFolderBrowserForm(TComponent* AOwner, const BROWSEINFOA& Info);
    ~TFolderBrowserForm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string PromptText() const override { return title_->Caption(); }
    LPCITEMIDLIST Selection() const { return selection_.get(); }
    // Selects the folder when the outline can reach it from the root; false
    // otherwise.
    bool SelectPath(const std::string& Path);
    // Selects the folder shown on that row of the outline.
    void SelectRow(int32_t Row);
    TListBox* Folders() const { return folders_; }
    TLabel* Status() const { return status_; }
    TButton* OkButton() const { return ok_; }

    void WndProc(TMessage& Message) override;

private:
    struct TRow {
        ITEMIDLIST Item;
        int32_t Depth;
    };
    void Build(const BROWSEINFOA& Info);
    // The shell's dialog has its controls' windows in its template's order,
    // the first on top, as callers walking them expect.
    void PutWindowsInDialogOrder();
    // From the root down to Target, each with the next one's parent; empty
    // when Target lies outside the root.
    std::vector<ITEMIDLIST> ChainTo(const ITEMIDLIST& Target) const;
    std::vector<ITEMIDLIST> Children(const ITEMIDLIST& Folder) const;
    void Select(const std::vector<ITEMIDLIST>& Chain);
    void FoldersClick(TObject* Sender);
    void Shown(TObject* Sender);
    int32_t Notify(UINT Message, LPARAM Param);

    BROWSEINFOA info_;
    ITEMIDLIST root_;
    std::unique_ptr<ITEMIDLIST> selection_;
    std::vector<TRow> rows_;
    TLabel* title_ = nullptr;
    TLabel* status_ = nullptr;
    TListBox* folders_ = nullptr;
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
};
