// The "Recording Options" dialog, where the user plans the two sides of a
// tape or chooses the tracks to convert. The tape plan, the lists and the
// handlers come with the dialog's own work; the main window lends it its CD
// device control.
#pragma once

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
    TLabel* Side1Time = nullptr;
    TLabel* Side2Time = nullptr;
    TLabel* MissedTotal = nullptr;

    // The main window's CD device control, lent; never freed here.
    TQuenmarkMediaPlayer* FMediaPlayer = nullptr;
    // The tape size item of the last tape plan ("60 minutes" at first).
    uint8_t FSavedTapeSize = 2;
};

extern TRecordDlg* RecordDlg;
