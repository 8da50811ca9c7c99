// The page that tells the install did not complete.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

class TBadInstallForm : public TBaseInstallForm {
public:
    explicit TBadInstallForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
