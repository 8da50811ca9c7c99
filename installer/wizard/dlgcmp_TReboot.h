// The component of TRebootForm: the reboot question after the install.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TRebootDlg : public TBaseInstallDlg {
public:
    explicit TRebootDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The stock settings, then the form's buttons with Back hidden.
    void AssignDialogProperties() override;
};
