// The small box that tells what the install does while no page shows, such
// as "Reading file information...".
#pragma once

#include "installer/wizard/frm_TBaseHarvicorForm.h"

class TInstallStatusForm : public TBaseHarvicorForm {
public:
    explicit TInstallStatusForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
