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
    Side1GB = StoredComponent<TGroupBox>(*this, "Side1GB");
    Side2GB = StoredComponent<TGroupBox>(*this, "Side2GB");
    LftOvrGB = StoredComponent<TGroupBox>(*this, "LftOvrGB");
    Side1Time = StoredComponent<TLabel>(*this, "Side1Time");
    Side2Time = StoredComponent<TLabel>(*this, "Side2Time");
    MissedTotal = StoredComponent<TLabel>(*this, "MissedTotal");
    TapeSizeRBG = StoredComponent<TRadioGroup>(*this, "TapeSizeRBG");
    WhichSideRBG = StoredComponent<TRadioGroup>(*this, "WhichSideRBG");
    ShowRecInstCB = StoredComponent<TCheckBox>(*this, "ShowRecInstCB");
    DelWavChkBox = StoredComponent<TCheckBox>(*this, "DelWavChkBox");
    LstBoxPopMenu = StoredComponent<TPopupMenu>(*this, "LstBoxPopMenu");
    DigPanel = StoredComponent<TPanel>(*this, "DigPanel");
    nmConvertGB = StoredComponent<TGroupBox>(*this, "nmConvertGB");
    nmNoConvertGB = StoredComponent<TGroupBox>(*this, "nmNoConvertGB");
    nmAddTrk = StoredComponent<TSpeedButton>(*this, "nmAddTrk");
    nmAddAllTrks = StoredComponent<TSpeedButton>(*this, "nmAddAllTrks");
    nmDelTrk = StoredComponent<TSpeedButton>(*this, "nmDelTrk");
    nmDelAllTrks = StoredComponent<TSpeedButton>(*this, "nmDelAllTrks");
    DDirectoryEB = StoredComponent<TEdit>(*this, "DDirectoryEB");
    DDirectoryBtn = StoredComponent<TButton>(*this, "DDirectoryBtn");
    TempDirCB = StoredComponent<TCheckBox>(*this, "TempDirCB");
    MP3DirGB = StoredComponent<TGroupBox>(*this, "MP3DirGB");
    mp3ddirEB = StoredComponent<TEdit>(*this, "mp3ddirEB");
    mp3ddirbrwsbtn = StoredComponent<TButton>(*this, "mp3ddirbrwsbtn");
    mp3TempdirChkBox = StoredComponent<TCheckBox>(*this, "mp3TempdirChkBox");
}
