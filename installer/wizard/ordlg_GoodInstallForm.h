// The page that tells the install went well.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

class TGoodInstallForm : public TBaseInstallForm {
public:
    explicit TGoodInstallForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
