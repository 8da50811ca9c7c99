#include "pictures/PictView.h"

#include "platform/classes/ClassBuilder.h"

TPictureEditorDlg2* PictureEditorDlg2 = nullptr;

const TMetaClass& TPictureEditorDlg2::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TPictureEditorDlg2>("TPictureEditorDlg2", &TForm::StaticClass()).Build();
    return Class;
}

TPictureEditorDlg2::TPictureEditorDlg2(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    EditFileName = StoredComponent<TEdit>(*this, "EditFileName");
    Shape1 = StoredComponent<TShape>(*this, "Shape1");
    OK = StoredComponent<TButton>(*this, "OK");
    Cancel = StoredComponent<TButton>(*this, "Cancel");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    ClearBtn = StoredComponent<TButton>(*this, "ClearBtn");
}
