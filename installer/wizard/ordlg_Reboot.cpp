/*
 * Builds the reboot page, whose radio group "RG" shows and sets the install's reboot flag.
 * SetButtons shows the install's current choice, and RGClick writes the user's choice back.
 */
#include "installer/wizard/ordlg_Reboot.h"

#include "installer/engine/cmp_TInstall.h"
#include "platform/classes/core/ClassBuilder.h"

namespace {

const bool Registered = RegisterPageForm(TRebootForm::StaticClass());

// Item indexes in RG: the first item means yes and the second means no.
constexpr int32_t kYes = 0;
constexpr int32_t kNo = 1;

} // namespace

TRebootForm::TRebootForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmReboot, 10)
{
    InitForm();
    TakeInstallTheme(*this);
}

const TMetaClass& TRebootForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TRebootForm>("TRebootForm", &TBaseInstallForm::StaticClass())
                                        .Handler("RGClick", &TRebootForm::RGClick)
                                        .Build();
    return Class;
}

void TRebootForm::SetButtons()
{
    TBaseInstallForm::SetButtons();
    auto* Choice = FormControl<TRadioGroup>(*this, "RG");
    if (!Choice)
        return;
    // settingChoice_ stops RGClick from writing back while the choice is set from code. No stays
    // selected when there is no install or it asks for no reboot.
    settingChoice_ = true;
    Choice->SetItemIndex(kNo);
    if (TCustomInstall* Install = CurrentInstall(); Install && Install->Reboot())
        Choice->SetItemIndex(kYes);
    settingChoice_ = false;
}

void TRebootForm::RGClick(TObject* Sender)
{
    TCustomInstall* Install = CurrentInstall();
    if (settingChoice_ || !Install)
        return;
    // Ignored while SetButtons is setting the choice, and when there is no install.
    Install->SetReboot(static_cast<TRadioGroup*>(Sender)->ItemIndex() == kYes);
}
