#include "player/recording/Copyrite.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"

namespace {

constexpr int32_t kHelpContext = 550;

} // namespace

TAgreementDlg* AgreementDlg = nullptr;

const TMetaClass& TAgreementDlg::StaticClass()
{
    using F = TAgreementDlg;
    static const TMetaClass Class = TClassBuilder<F>("TAgreementDlg", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("HelpBtnClick", &F::HelpBtnClick)
                                        .Build();
    return Class;
}

TAgreementDlg::TAgreementDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

TAgreementDlg::~TAgreementDlg()
{
    BeforeDestruction();
    // The global is cleared only when it points at this dialog, so destroying any other instance
    // leaves it set.
    if (AgreementDlg == this)
        AgreementDlg = nullptr;
}

void TAgreementDlg::FormCreate(TObject*)
{
    Copyright = StoredComponent<TMemo>(*this, "Copyright");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    Button1 = StoredComponent<TButton>(*this, "Button1");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    SetHelpContext(kHelpContext);
    HelpBtn->SetHelpContext(kHelpContext);
}

void TAgreementDlg::HelpBtnClick(TObject*)
{
    Application->HelpContext(HelpContext());
}
