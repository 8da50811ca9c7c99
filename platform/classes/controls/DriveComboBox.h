// TDriveComboBox: the machine's drives ("c:", "d:"); choosing one opens its
// current root in the linked folder list.
#pragma once

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/DirectoryListBox.h"

class TDriveComboBox : public TComboBox {
public:
    explicit TDriveComboBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The chosen drive's letter, lower case; 0 when none.
    char Drive() const;
    void SetDrive(char Value);
    TDirectoryListBox* DirList() const { return dirList_; }
    void SetDirList(TDirectoryListBox* Value);

protected:
    void Change() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDirectoryListBox* dirList_ = nullptr;
};
