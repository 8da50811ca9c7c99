#include "player/recording/Copyrite.h"

#include "platform/classes/ClassBuilder.h"

TAgreementDlg* AgreementDlg = nullptr;

const TMetaClass& TAgreementDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TAgreementDlg>("TAgreementDlg", &TForm::StaticClass()).Build();
    return Class;
}

TAgreementDlg::TAgreementDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    Copyright = StoredComponent<TMemo>(*this, "Copyright");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    Button1 = StoredComponent<TButton>(*this, "Button1");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
}
