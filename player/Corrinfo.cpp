/*
 * Binds the "Correct Information" dialog's handlers by name to its metaclass and looks its
 * controls up by name after loading. Enter in the edit box moves to the next control. OK and
 * Cancel set the result and hide the dialog, while the track buttons only set it.
 */
#include "player/Corrinfo.h"

#include "platform/classes/core/ClassBuilder.h"

namespace {

constexpr int32_t kHelpContext = 200;

// The form file names the caption help class: using it links its unit,
// which registers it.
[[maybe_unused]] const bool CapHelpClassLinked = (TCapHelp::StaticClass(), true);

} // namespace

TCorInfoDlg* CorInfoDlg = nullptr;

const TMetaClass& TCorInfoDlg::StaticClass()
{
    using F = TCorInfoDlg;
    // Handlers are bound under string names, so a renamed method needs its string changed too. The
    // function-local static builds the class once.
    static const TMetaClass Class = TClassBuilder<F>("TCorInfoDlg", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("NewValueEBKeyPress", &F::NewValueEBKeyPress)
                                        .Handler("OKBtnClick", &F::OKBtnClick)
                                        .Handler("CancelBtnClick", &F::CancelBtnClick)
                                        .Handler("PrevTrkBtnClick", &F::PrevTrkBtnClick)
                                        .Handler("NxtTrkbtnClick", &F::NxtTrkbtnClick)
                                        .Build();
    return Class;
}

TCorInfoDlg::TCorInfoDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

void TCorInfoDlg::FormCreate(TObject*)
{
    GroupBox1 = StoredComponent<TGroupBox>(*this, "GroupBox1");
    OldLbl = StoredComponent<TLabel>(*this, "OldLbl");
    NewValueEB = StoredComponent<TEdit>(*this, "NewValueEB");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    PrevTrkBtn = StoredComponent<TButton>(*this, "PrevTrkBtn");
    NxtTrkbtn = StoredComponent<TButton>(*this, "NxtTrkbtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    CapHelp1 = StoredComponent<TCapHelp>(*this, "CapHelp1");
    NewValueEB->SetHelpContext(kHelpContext);
    for (TButton* Button : {OKBtn, CancelBtn, PrevTrkBtn, NxtTrkbtn, HelpBtn})
        Button->SetHelpContext(kHelpContext);
}

void TCorInfoDlg::NewValueEBKeyPress(TObject*, char& Key)
{
    if (Key != '\r')
        return;
    // Clearing Key keeps the Enter out of the edit box.
    Key = '\0';
    SelectNext(NewValueEB, true, true);
}

void TCorInfoDlg::Finish(TModalResult Result)
{
    SetModalResult(Result);
    Hide();
}

void TCorInfoDlg::OKBtnClick(TObject*)
{
    Finish(mrOk);
}

void TCorInfoDlg::CancelBtnClick(TObject*)
{
    Finish(mrCancel);
}

void TCorInfoDlg::PrevTrkBtnClick(TObject*)
{
    // The dialog stays shown, so the user can go on to the next track in it.
    SetModalResult(mrPriorTrack);
}

void TCorInfoDlg::NxtTrkbtnClick(TObject*)
{
    SetModalResult(mrNextTrack);
}
