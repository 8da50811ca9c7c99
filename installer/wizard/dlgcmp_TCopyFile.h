// The component of TCopyFileForm: where and how large the copy's progress
// form shows.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

class TCopyFileDlg : public TBaseInstallDlg, public TDialogPlacement {
public:
    explicit TCopyFileDlg(TComponent* AOwner);
    ~TCopyFileDlg() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// The first copy dialog made, while it lives; null otherwise.
TCopyFileDlg* CopyFileDlg();
