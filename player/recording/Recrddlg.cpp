#include "player/recording/Recrddlg.h"

#include "platform/classes/ClassBuilder.h"

TRecordDlg* RecordDlg = nullptr;

const TMetaClass& TRecordDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TRecordDlg>("TRecordDlg", &TForm::StaticClass()).Build();
    return Class;
}

TRecordDlg::TRecordDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    Side1Time = StoredComponent<TLabel>(*this, "Side1Time");
    Side2Time = StoredComponent<TLabel>(*this, "Side2Time");
    MissedTotal = StoredComponent<TLabel>(*this, "MissedTotal");
}
