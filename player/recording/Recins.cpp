/*
 * Builds the tape preparation wizard. The constructor finds the components; FormShow reloads the
 * instruction setting and turns to the first page. Prev and Next move one page at a time through
 * TurnTo, which keeps both buttons matching the page. The check box writes its state straight to
 * the settings file on each click.
 */
#include "player/recording/Recins.h"

#include "cdcommon/VelmorinSettings.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"

// Cleared by the destructor when this instance goes, so code checking it for null never reaches a
// destroyed wizard.
TTapePrepDlg* TapePrepDlg = nullptr;

namespace {

// The form file names the elastic form class: using it links its unit, which
// registers it.
[[maybe_unused]] const bool ElasticFormClassLinked = (TElasticForm::StaticClass(), true);

} // namespace

const TMetaClass& TTapePrepDlg::StaticClass()
{
    using F = TTapePrepDlg;
    static const TMetaClass Class = TClassBuilder<F>("TTapePrepDlg", &TForm::StaticClass())
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("PrepnbkChange", &F::PrepnbkChange)
                                        .Handler("PrevBtnClick", &F::PrevBtnClick)
                                        .Handler("NextBtnClick", &F::NextBtnClick)
                                        .Handler("noInstCBClick", &F::noInstCBClick)
                                        .Build();
    return Class;
}

TTapePrepDlg::TTapePrepDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    Prepnbk = StoredComponent<TTabbedNotebook>(*this, "Prepnbk");
    ConnectImg = StoredComponent<TSmartImage>(*this, "ConnectImg");
    ConIns = StoredComponent<TMemo>(*this, "ConIns");
    TapeImg = StoredComponent<TSmartImage>(*this, "TapeImg");
    Step2Inst = StoredComponent<TMemo>(*this, "Step2Inst");
    MixerImg = StoredComponent<TSmartImage>(*this, "MixerImg");
    VolIns = StoredComponent<TMemo>(*this, "VolIns");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    noInstCB = StoredComponent<TCheckBox>(*this, "noInstCB");
    PrevBtn = StoredComponent<TButton>(*this, "PrevBtn");
    NextBtn = StoredComponent<TButton>(*this, "NextBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
}

TTapePrepDlg::~TTapePrepDlg()
{
    BeforeDestruction();
    if (TapePrepDlg == this)
        TapePrepDlg = nullptr;
}

void TTapePrepDlg::FormShow(TObject*)
{
    // The box shows the setting as it is now: the "Recording Options"
    // dialog may have turned the instructions back on since the last run.
    TIniFile Ini(kVelmorinIni);
    noInstCB->SetChecked(ReadSetting(Ini, kNoRecordInstructions));
    TurnTo(0);
}

void TTapePrepDlg::TurnTo(int32_t Page)
{
    // The change handler is called by hand, so the buttons also follow a page set from code.
    Prepnbk->SetPageIndex(Page);
    bool AllowChange = true;
    PrepnbkChange(Prepnbk, Page, AllowChange);
}

void TTapePrepDlg::PrepnbkChange(TObject*, int32_t NewTab, bool&)
{
    // Nothing changes with fewer than two pages. Example: with three pages, tab 0 disables Prev,
    // tab 2 disables Next, and tab 1 enables both.
    const int32_t Pages = Prepnbk->Pages()->Count();
    if (Pages < 2)
        return;
    PrevBtn->SetEnabled(NewTab > 0);
    NextBtn->SetEnabled(NewTab < Pages - 1);
}

void TTapePrepDlg::PrevBtnClick(TObject*)
{
    if (Prepnbk->PageIndex() > 0)
        TurnTo(Prepnbk->PageIndex() - 1);
}

void TTapePrepDlg::NextBtnClick(TObject*)
{
    if (Prepnbk->PageIndex() < Prepnbk->Pages()->Count() - 1)
        TurnTo(Prepnbk->PageIndex() + 1);
}

void TTapePrepDlg::noInstCBClick(TObject*)
{
    // Written on every click, so the choice is stored even if the wizard is then cancelled.
    TIniFile Ini(kVelmorinIni);
    WriteSetting(Ini, kNoRecordInstructions, noInstCB->Checked());
}
