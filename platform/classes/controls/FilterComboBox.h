// TFilterComboBox: the kinds of file to list, from a filter of description
// and mask pairs ("All files (*.*)|*.*"); choosing one gives the linked file
// list its mask.
#pragma once

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/FileListBox.h"

class TFilterComboBox : public TComboBox {
public:
    explicit TFilterComboBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& Value);
    // The chosen kind's mask; "*.*" when none is chosen.
    std::string Mask() const;
    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* Value);

protected:
    void Change() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string filter_;
    std::vector<std::string> masks_;
    TFileListBox* fileList_ = nullptr;
};
