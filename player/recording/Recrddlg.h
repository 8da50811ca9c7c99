// The "Recording Options" dialog, where the user plans the two sides of a
// tape or chooses the tracks to convert. The tape plan, the lists and the
// handlers come with the dialog's own work; the main window lends it its CD
// device control.
#pragma once

#include "platform/classes/Buttons.h"
#include "platform/classes/Edit.h"
#include "platform/classes/ExtCtrls.h"
#include "platform/classes/Menus.h"
#include "platform/classes/StdCtrls.h"

class TQuenmarkMediaPlayer;

class TRecordDlg : public TForm {
public:
    explicit TRecordDlg(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TGroupBox* Side1GB = nullptr;
    TGroupBox* Side2GB = nullptr;
    TGroupBox* LftOvrGB = nullptr;
    TLabel* Side1Time = nullptr;
    TLabel* Side2Time = nullptr;
    TLabel* MissedTotal = nullptr;
    TRadioGroup* TapeSizeRBG = nullptr;
    TRadioGroup* WhichSideRBG = nullptr;
    TCheckBox* ShowRecInstCB = nullptr;
    TCheckBox* DelWavChkBox = nullptr;
    // The track lists' popup menu.
    TPopupMenu* LstBoxPopMenu = nullptr;
    // The conversion view and its parts.
    TPanel* DigPanel = nullptr;
    TGroupBox* nmConvertGB = nullptr;
    TGroupBox* nmNoConvertGB = nullptr;
    TSpeedButton* nmAddTrk = nullptr;
    TSpeedButton* nmAddAllTrks = nullptr;
    TSpeedButton* nmDelTrk = nullptr;
    TSpeedButton* nmDelAllTrks = nullptr;
    TEdit* DDirectoryEB = nullptr;
    TButton* DDirectoryBtn = nullptr;
    TCheckBox* TempDirCB = nullptr;
    TGroupBox* MP3DirGB = nullptr;
    TEdit* mp3ddirEB = nullptr;
    TButton* mp3ddirbrwsbtn = nullptr;
    TCheckBox* mp3TempdirChkBox = nullptr;

    // The main window's CD device control, lent; never freed here.
    TQuenmarkMediaPlayer* FMediaPlayer = nullptr;
    // The tape size item of the last tape plan ("60 minutes" at first).
    uint8_t FSavedTapeSize = 2;
};

extern TRecordDlg* RecordDlg;
