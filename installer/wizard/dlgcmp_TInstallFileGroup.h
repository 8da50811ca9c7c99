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

    // Raises when there is no Container; else the stock pattern, then the
    // page's buttons with Back hidden.
    void AssignDialogProperties() override;
};
