#include "player/Corrinfo.h"

#include "platform/classes/ClassBuilder.h"

TCorInfoDlg* CorInfoDlg = nullptr;

const TMetaClass& TCorInfoDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCorInfoDlg>("TCorInfoDlg", &TForm::StaticClass()).Build();
    return Class;
}

TCorInfoDlg::TCorInfoDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    OldLbl = StoredComponent<TLabel>(*this, "OldLbl");
    NewValueEB = StoredComponent<TEdit>(*this, "NewValueEB");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    PrevTrkBtn = StoredComponent<TButton>(*this, "PrevTrkBtn");
    NxtTrkbtn = StoredComponent<TButton>(*this, "NxtTrkbtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
}
