// The modeless form that follows the copy: the file being processed and the
// progress of the file and of the whole copy.
#pragma once

#include "installer/wizard/dlgcmp_TBaseContainer.h"

class TCopyFileForm : public TBaseDuringCopyForm {
public:
    explicit TCopyFileForm(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // A file status moves both bars; a download shows the transfer picture
    // and moves the file bar only.
    void ShowStatus(TFileStatusParameter* FileStatus, TDownloadStatusParameter* DownloadStatus) override;
    void CancelBtnClick(TObject* Sender);
};
