// The component of TChangeDiskForm: the next-disk question of the copy.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TChangeDiskDlg : public TBaseInstallDlg {
public:
    explicit TChangeDiskDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
