/*
 * Makes the component behind TChangeDiskForm: at static initialization the form's metaclass goes
 * to WithdrawPageForm and this class's metaclass to RegisterClass, and each instance describes its
 * page as that form in dmChangeDisk, with zero in both trailing fields.
 */
#include "installer/wizard/dlgcmp_TChangeDiskDlg.h"

#include "installer/wizard/ordlg_ChangeDisk.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TChangeDiskForm::StaticClass());
const bool Registered = (RegisterClass(TChangeDiskDlg::StaticClass()), true);

} // namespace

TChangeDiskDlg::TChangeDiskDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TChangeDiskForm::StaticClass(), dmChangeDisk, 0, 0})
{
}

const TMetaClass& TChangeDiskDlg::StaticClass()
{
    // The function-local static is built on the first call, so it is ready even when the
    // Registered constant above is the first to ask for it.
    static const TMetaClass Class =
        TClassBuilder<TChangeDiskDlg>("TChangeDiskDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}
