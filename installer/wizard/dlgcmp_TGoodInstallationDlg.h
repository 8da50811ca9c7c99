// The component of TGoodInstallForm: the page that tells the install went well.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TGoodInstallationDlg : public TBaseInstallDlg {
public:
    explicit TGoodInstallationDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
