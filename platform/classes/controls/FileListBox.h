// TFileListBox: the files of one folder that match a mask ("*.JPG;*.GIF",
// several wildcards split by ';'), sorted by name without regard to case.
// Picking one puts its name into the linked edit (FileEdit) and tells
// OnChange.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ListBox.h"

class TFileListBox : public TListBox {
public:
    explicit TFileListBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The folder listed, made the current folder; the current folder until set.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value);
    const std::string& Mask() const { return mask_; }
    void SetMask(const std::string& Value);
    TEdit* FileEdit() const { return fileEdit_; }
    void SetFileEdit(TEdit* Value);
    // The full path of the picked file, empty when none is picked. Setting a
    // path lists its folder and picks the file.
    std::string FileName() const;
    void SetFileName(const std::string& Value);
    // Lists the folder again.
    void Update();

    TNotifyEvent OnChange;

protected:
    void SelectionChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string directory_;
    std::string mask_ = "*.*";
    TEdit* fileEdit_ = nullptr;
};
