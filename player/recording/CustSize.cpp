#include "player/recording/CustSize.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

TCustomSizeDlg* CustomSizeDlg = nullptr;

namespace {

constexpr long double kMostMinutes = 999;
// The most decimals a size shows.
constexpr int32_t kMostDecimals = 9;

// The minutes a user typed, with a decimal point or a comma: a number above
// 0 and at most 999, else false.
bool ParseSideMinutes(std::string Text, float& Minutes)
{
    std::replace(Text.begin(), Text.end(), ',', DecimalSeparator);
    long double Value = 0;
    if (!TryStrToFloat(Trim(Text), Value) || !(Value > 0 && Value <= kMostMinutes))
        return false;
    Minutes = float(Value);
    return Minutes > 0;
}

// A size as "30.0": one decimal at least, and as many as it takes for the
// text to read back as the same value, so OK without a change keeps it.
std::string MinutesText(float Minutes)
{
    std::string Format = "0.0";
    std::string Text = FormatFloat(Format, Minutes);
    for (int32_t Decimals = 1; Decimals < kMostDecimals; ++Decimals) {
        long double Back = 0;
        if (TryStrToFloat(Text, Back) && float(Back) == Minutes)
            break;
        Format += '#';
        Text = FormatFloat(Format, Minutes);
    }
    return Text;
}

} // namespace

const TMetaClass& TCustomSizeDlg::StaticClass()
{
    using F = TCustomSizeDlg;
    static const TMetaClass Class = TClassBuilder<F>("TCustomSizeDlg", &TForm::StaticClass())
                                        .Handler("OKBtnClick", &F::OKBtnClick)
                                        .Handler("HelpBtnClick", &F::HelpBtnClick)
                                        .Build();
    return Class;
}

TCustomSizeDlg::TCustomSizeDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    Side1Min = StoredComponent<TEdit>(*this, "Side1Min");
    Side2Min = StoredComponent<TEdit>(*this, "Side2Min");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
}

TCustomSizeDlg::~TCustomSizeDlg()
{
    if (CustomSizeDlg == this)
        CustomSizeDlg = nullptr;
}

bool TCustomSizeDlg::Execute(float& SideOne, float& SideTwo)
{
    Side1Min->SetText(MinutesText(SideOne));
    Side2Min->SetText(MinutesText(SideTwo));
    SetActiveControl(Side1Min);
    if (ShowModal() != mrOk)
        return false;
    SideOne = sideOne_;
    SideTwo = sideTwo_;
    return true;
}

bool TCustomSizeDlg::AcceptSide(TEdit& Edit, const std::string& Side, float& Minutes)
{
    if (ParseSideMinutes(Edit.Text(), Minutes))
        return true;
    MessageDlg("Enter the size of side " + Side + " in minutes: a number above 0 and at most 999.", mtError,
               MsgDlgButton(mbOK), 0);
    // Entering the edit selects its text for the user to type anew.
    Edit.SetFocus();
    return false;
}

void TCustomSizeDlg::OKBtnClick(TObject*)
{
    if (AcceptSide(*Side1Min, "one", sideOne_) && AcceptSide(*Side2Min, "two", sideTwo_))
        SetModalResult(mrOk);
}

void TCustomSizeDlg::HelpBtnClick(TObject*)
{
    Application->HelpContext(HelpContext());
}
