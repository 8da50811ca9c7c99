// The tape preparation wizard that the main window shows before a dubbing
// run: three pages telling the user how to connect the tape deck, load the
// tape and set the mixer. It ends with OK only through "Record"; the check
// box on the last page turns it off for later runs.
#pragma once

#include "controls/ElastFrm.h"
#include "pictures/Imager.h"

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/TabNotBk.h"

#include <cstdint>

class TTapePrepDlg : public TForm {
public:
    explicit TTapePrepDlg(TComponent* AOwner);
    ~TTapePrepDlg() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TTabbedNotebook* Prepnbk = nullptr;
    // "Step 1": connecting the deck.
    TSmartImage* ConnectImg = nullptr;
    TMemo* ConIns = nullptr;
    // "Step 2": the tape past its leader.
    TSmartImage* TapeImg = nullptr;
    TMemo* Step2Inst = nullptr;
    // "Step 3": the mixer, the check box and Record.
    TSmartImage* MixerImg = nullptr;
    TMemo* VolIns = nullptr;
    TButton* OKBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TCheckBox* noInstCB = nullptr;
    // Below the notebook.
    TButton* PrevBtn = nullptr;
    TButton* NextBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    // Handlers bound by the stored form.
    void FormShow(TObject* Sender);
    void PrepnbkChange(TObject* Sender, int32_t NewTab, bool& AllowChange);
    void PrevBtnClick(TObject* Sender);
    void NextBtnClick(TObject* Sender);
    void noInstCBClick(TObject* Sender);

private:
    // Shows the page and sets the buttons for it.
    void TurnTo(int32_t Page);
};

// Created through the application by the main window on first need, then
// kept.
extern TTapePrepDlg* TapePrepDlg;
