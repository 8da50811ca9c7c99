/*
 * Makes the component behind TGoodInstallForm. It withdraws that form and registers this class at
 * static initialization, and it describes its page as shown in dmAfterGoodInstall at order 10 on
 * ncGoodInstall.
 */
#include "installer/wizard/dlgcmp_TGoodInstallationDlg.h"

#include "installer/wizard/ordlg_GoodInstallForm.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TGoodInstallForm::StaticClass());
const bool Registered = (RegisterClass(TGoodInstallationDlg::StaticClass()), true);

} // namespace

TGoodInstallationDlg::TGoodInstallationDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TGoodInstallForm::StaticClass(), dmAfterGoodInstall, 10, ncGoodInstall})
{
}

const TMetaClass& TGoodInstallationDlg::StaticClass()
{
    // Built on the first call, so the Registered constant can call it at static initialization.
    static const TMetaClass Class =
        TClassBuilder<TGoodInstallationDlg>("TGoodInstallationDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}
