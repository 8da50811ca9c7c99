// The welcome page, first of the pages before the install.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

class TWelcomeForm : public TBaseInstallForm {
public:
    explicit TWelcomeForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
