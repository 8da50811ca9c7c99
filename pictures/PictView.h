// The "Picture Browser", where the user picks the picture of the current
// disc with a preview. Its file lists, preview and handlers come with the
// disc pictures.
#pragma once

#include "platform/classes/Edit.h"
#include "platform/classes/ExtCtrls.h"
#include "platform/classes/StdCtrls.h"

class TPictureEditorDlg2 : public TForm {
public:
    explicit TPictureEditorDlg2(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TEdit* EditFileName = nullptr;
    TShape* Shape1 = nullptr;
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    TButton* HelpBtn = nullptr;
    TButton* ClearBtn = nullptr;
};

extern TPictureEditorDlg2* PictureEditorDlg2;
