// The component of TSelectFolderForm: the Start menu folder of a link group
// (the main link group by default).
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TSelectFolderDlg : public TBaseInstallDlg {
public:
    explicit TSelectFolderDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The Container must be a link group; then the stock settings and the
    // form's buttons with Back hidden.
    void AssignDialogProperties() override;
};
