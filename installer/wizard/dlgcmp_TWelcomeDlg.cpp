/*
 * Makes the component behind TWelcomeForm. It withdraws that form and registers this class at
 * static initialization, and each instance shows the page in dmBeforeInstall at order 10 on
 * ncWelcome.
 */
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"

#include "installer/wizard/ordlg_WelcomeDlg.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TWelcomeForm::StaticClass());
const bool Registered = (RegisterClass(TWelcomeDlg::StaticClass()), true);

} // namespace

TWelcomeDlg::TWelcomeDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TWelcomeForm::StaticClass(), dmBeforeInstall, 10, ncWelcome})
{
}

const TMetaClass& TWelcomeDlg::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TWelcomeDlg>("TWelcomeDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}
