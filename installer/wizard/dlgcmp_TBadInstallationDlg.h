// The component of TBadInstallForm: the page that tells the install did not complete.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TBadInstallationDlg : public TBaseInstallDlg {
public:
    explicit TBadInstallationDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
