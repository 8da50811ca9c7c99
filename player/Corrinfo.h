// The "Correct Information" dialog, in which the main window lets the user
// correct one value (a track name) at a time and step to the prior or next
// track. The main window fills GroupBox1's caption, OldLbl and NewValueEB,
// shows the dialog (modeless) and reads ModalResult and NewValueEB: 1 OK,
// 2 Cancel (both hide the dialog), 3 prior track, 4 next track.
#pragma once

#include "controls/CapHelp.h"

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"

// The results of stepping to the prior or the next track.
constexpr TModalResult mrPriorTrack = 3;
constexpr TModalResult mrNextTrack = 4;

class TCorInfoDlg : public TForm {
public:
    explicit TCorInfoDlg(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TGroupBox* GroupBox1 = nullptr;
    TLabel* OldLbl = nullptr;
    TEdit* NewValueEB = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* PrevTrkBtn = nullptr;
    TButton* NxtTrkbtn = nullptr;
    TButton* HelpBtn = nullptr;
    TCapHelp* CapHelp1 = nullptr;

    void FormCreate(TObject* Sender);
    void NewValueEBKeyPress(TObject* Sender, char& Key);
    void OKBtnClick(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void PrevTrkBtnClick(TObject* Sender);
    void NxtTrkbtnClick(TObject* Sender);

private:
    // Hides the dialog with Result, which the main window's loop reads.
    void Finish(TModalResult Result);
};

extern TCorInfoDlg* CorInfoDlg;
