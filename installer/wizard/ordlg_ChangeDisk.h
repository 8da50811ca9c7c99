// The form that asks for the next disk of the archive, and where it is.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

#include <string>

class TChangeDiskForm : public TBaseChangeDiskForm {
public:
    explicit TChangeDiskForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void FormShow(TObject* Sender);
    void BrowseBtnClick(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    // The path typed into PathEdit goes to the disk parameter on OK.
    void FormClose(TObject* Sender, TCloseAction& Action);
};

// The folder a typed path names: trimmed, without a trailing backslash.
std::string TypedDiskPath(const std::string& Text);
