// TInstallFileGroupsDlg: the page component of the file-group page. It runs
// in the before-install manager at Order 50, or shows the page by itself on
// ncSelectFileGroups when it has no manager.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TInstallFileGroupsDlg : public TBaseInstallDlg {
public:
    explicit TInstallFileGroupsDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Raises when there is no Container.
    bool Execute() override;
    // The stock pattern: Back hidden, Next ends a page shown by itself with
    // OK, the theme picture; then the page's buttons, Back hidden again.
    void AssignDialogProperties() override;
};
