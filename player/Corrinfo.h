// The "Correct Information" dialog, in which the main window lets the user
// correct one value (a track name) at a time and step to the prior or next
// track. Its handlers come with the main window's commands.
#pragma once

#include "platform/classes/Edit.h"
#include "platform/classes/StdCtrls.h"

class TCorInfoDlg : public TForm {
public:
    explicit TCorInfoDlg(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TLabel* OldLbl = nullptr;
    TEdit* NewValueEB = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* PrevTrkBtn = nullptr;
    TButton* NxtTrkbtn = nullptr;
    TButton* HelpBtn = nullptr;
};

extern TCorInfoDlg* CorInfoDlg;
