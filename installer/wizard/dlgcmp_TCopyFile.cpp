/*
 * Makes the component behind the copy-progress form TCopyFileForm. It withdraws that form and
 * registers this class at static initialization, and it places the form at 474 by 146, bottom
 * centre, with 30 as the last placement value. A file-level pointer remembers one live instance,
 * which CopyFileDlg hands out.
 */
#include "installer/wizard/dlgcmp_TCopyFile.h"

#include "installer/wizard/ordlg_CopyFile.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Withdrawn = WithdrawPageForm(TCopyFileForm::StaticClass());
const bool Registered = (RegisterClass(TCopyFileDlg::StaticClass()), true);

TCopyFileDlg* TheCopyFileDlg = nullptr;

} // namespace

TCopyFileDlg* CopyFileDlg()
{
    return TheCopyFileDlg;
}

TCopyFileDlg::TCopyFileDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TCopyFileForm::StaticClass(), dmDuringCopyFiles, 0, 0}),
      TDialogPlacement(474, 146, hdpBottomCenter, 30)
{
    // Only the first instance is recorded; later ones leave the pointer alone while it is set.
    if (!TheCopyFileDlg)
        TheCopyFileDlg = this;
}

TCopyFileDlg::~TCopyFileDlg()
{
    // Cleared only by the recorded instance, so destroying another one leaves the pointer in
    // place.
    if (TheCopyFileDlg == this)
        TheCopyFileDlg = nullptr;
}

const TMetaClass& TCopyFileDlg::StaticClass()
{
    static const TMetaClass Class = [] {
        TClassBuilder<TCopyFileDlg> Builder("TCopyFileDlg", &TBaseInstallDlg::StaticClass());
        // These four values repeat the ones given to TDialogPlacement in the constructor; change
        // both together.
        return TDialogPlacement::Publish(Builder, 474, 146, hdpBottomCenter, 30).Build();
    }();
    return Class;
}
