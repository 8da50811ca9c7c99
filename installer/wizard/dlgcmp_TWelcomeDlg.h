// The component of TWelcomeForm: the welcome page, first of the pages before the install.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TWelcomeDlg : public TBaseInstallDlg {
public:
    explicit TWelcomeDlg(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
