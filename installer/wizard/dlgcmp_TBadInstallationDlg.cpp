/*
 * Defines the component for the bad-install page: its constructor hands TBaseInstallDlg the
 * TBadInstallForm class and the dmAfterBadInstall manager kind. At load, the form class is passed
 * to WithdrawPageForm before the component class is registered.
 */
#include "installer/wizard/dlgcmp_TBadInstallationDlg.h"

#include "installer/wizard/ordlg_BadInstallForm.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TBadInstallForm::StaticClass());
const bool Registered = (RegisterClass(TBadInstallationDlg::StaticClass()), true);

} // namespace

TBadInstallationDlg::TBadInstallationDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TBadInstallForm::StaticClass(), dmAfterBadInstall, 10, ncBadInstall})
{
}

const TMetaClass& TBadInstallationDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBadInstallationDlg>("TBadInstallationDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}
