// TDirectoryListBox: a folder's path, one line per level from the drive's
// root, followed by its subfolders; a double click opens the folder of that
// line, which the linked file list then lists. Each line is indented one step
// under its parent, with an open folder picture for the levels of the path
// and a closed one for the subfolders.
#pragma once

#include "platform/classes/controls/FileListBox.h"
#include "platform/classes/graphics/Bitmap.h"

#include <memory>

class TDirectoryListBox : public TListBox {
public:
    explicit TDirectoryListBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value);
    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* Value);
    // The folder a line of the list stands for.
    std::string GetItemPath(int32_t Index) const;

    TNotifyEvent OnChange;

protected:
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void DblClick() override;
    void DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Fill();
    // Lines as high as the folder pictures, or as the font when it is taller.
    void FitItemHeight();
    // How many steps a line is indented: its level under the root.
    int32_t IndentOf(int32_t Index) const;

    std::string directory_;
    // The lines of the path (the root first); the subfolders follow them.
    std::vector<std::string> levels_;
    TFileListBox* fileList_ = nullptr;
    std::unique_ptr<TBitmap> openFolder_;
    std::unique_ptr<TBitmap> closedFolder_;
};
