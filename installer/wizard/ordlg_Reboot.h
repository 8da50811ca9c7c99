// The page that asks whether Windows restarts now to finish the install.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"
#include "platform/classes/controls/ExtCtrls.h"

class TRebootForm : public TBaseInstallForm {
public:
    explicit TRebootForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The buttons, and "Yes" selected when the install wants to reboot.
    void SetButtons() override;
    // The install reboots when "Yes" (item 0) is selected.
    void RGClick(TObject* Sender);

private:
    bool settingChoice_ = false;
};
