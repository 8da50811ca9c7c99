/*
 * Makes the component behind TFileGroupSelectForm and registers it at static initialization. Each
 * instance gets its page description from FileGroupPage, and a run needs a Container before the
 * stock setup can run.
 */
#include "installer/wizard/dlgcmp_TInstallFileGroup.h"

#include "installer/wizard/ordlg_FileGroupSelect.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TFileGroupSelectForm::StaticClass());
const bool Registered = (RegisterClass(TInstallFileGroupsDlg::StaticClass()), true);

TPageDescription FileGroupPage()
{
    // Form class, manager mode, order, then the notification code.
    return {&TFileGroupSelectForm::StaticClass(), dmBeforeInstall, 50, ncSelectFileGroups};
}

} // namespace

TInstallFileGroupsDlg::TInstallFileGroupsDlg(TComponent* AOwner) : TBaseInstallDlg(AOwner, FileGroupPage())
{
}

const TMetaClass& TInstallFileGroupsDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFileGroupsDlg>("TInstallFileGroupsDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

void TInstallFileGroupsDlg::AssignDialogProperties()
{
    // The check comes before the base call, so nothing is set up on the form when it raises.
    if (!Container())
        throw CreateFmt<IException>("Cannot run this dialog %s with a blank Container property", {Name()});
    TBaseInstallDlg::AssignDialogProperties();
    // Comes after the base call, so this button setting is the last one applied.
    SetButtonsWithoutBack();
}
