/*
 * Makes the component behind TSelectFolderForm, shown in dmBeforeInstall at order 60 on
 * ncSelectLinkFolder. An instance takes the main link group as its Container when one exists. A
 * run then needs a TCustomShellLinkGroup Container before the stock setup and the Back-less
 * buttons are applied.
 */
#include "installer/wizard/dlgcmp_TSelectFolder.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/wizard/ordlg_SelectFolder.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TSelectFolderForm::StaticClass());
const bool Registered = (RegisterClass(TSelectFolderDlg::StaticClass()), true);

} // namespace

TSelectFolderDlg::TSelectFolderDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TSelectFolderForm::StaticClass(), dmBeforeInstall, 60, ncSelectLinkFolder})
{
    // When there is no main link group the Container stays blank, and a run raises unless one is
    // set later.
    if (TMainLinkGroup* Group = MainLinkGroup())
        SetContainer(Group);
}

const TMetaClass& TSelectFolderDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TSelectFolderDlg>("TSelectFolderDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

void TSelectFolderDlg::AssignDialogProperties()
{
    if (!Container())
        throw CreateFmt<IException>("Cannot run this dialog %s with a blank Container property", {Name()});
    // Checked after the null test so each failure raises its own message.
    if (!dynamic_cast<TCustomShellLinkGroup*>(Container()))
        throw CreateFmt<IException>("The container for %s must be a TCustomShellLinkGroup", {Name()});
    TBaseInstallDlg::AssignDialogProperties();
    // Runs after the base call, so its button setting wins.
    SetButtonsWithoutBack();
}
