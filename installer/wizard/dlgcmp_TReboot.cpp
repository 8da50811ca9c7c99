/*
 * Makes the component behind TRebootForm. It withdraws that form and registers this class at
 * static initialization, shows the page in dmReboot at order 10 on ncReboot, and hides Back after
 * the stock setup.
 */
#include "installer/wizard/dlgcmp_TReboot.h"

#include "installer/wizard/ordlg_Reboot.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TRebootForm::StaticClass());
const bool Registered = (RegisterClass(TRebootDlg::StaticClass()), true);

} // namespace

TRebootDlg::TRebootDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TRebootForm::StaticClass(), dmReboot, 10, ncReboot})
{
}

const TMetaClass& TRebootDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TRebootDlg>("TRebootDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

void TRebootDlg::AssignDialogProperties()
{
    TBaseInstallDlg::AssignDialogProperties();
    // Runs after the base call, so its button setting is the last one applied.
    SetButtonsWithoutBack();
}
