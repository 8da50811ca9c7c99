#include "installer/wizard/dlgcmp_TInstallFileGroup.h"

#include "installer/engine/cmp_TInstall.h"
#include "installer/wizard/ordlg_FileGroupSelect.h"
#include "platform/classes/Buttons.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ClassRegistry.h"

namespace {

const bool Registered = (BeforeInstallForms().WithdrawBare(TFileGroupSelectForm::StaticClass()),
                         RegisterClass(TInstallFileGroupsDlg::StaticClass()), true);

TPageDescription FileGroupPage()
{
    return {&TFileGroupSelectForm::StaticClass(), dmBeforeInstall, 50, ncSelectFileGroups};
}

} // namespace

TInstallFileGroupsDlg::TInstallFileGroupsDlg(TComponent* AOwner) : TBaseInstallDlg(AOwner, FileGroupPage())
{
}

const TMetaClass& TInstallFileGroupsDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallFileGroupsDlg>("TInstallFileGroupsDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

bool TInstallFileGroupsDlg::Execute()
{
    if (!Container())
        throw CreateFmt<IException>("Cannot run this dialog %s with a blank Container property", {Name()});
    return TBaseInstallDlg::Execute();
}

void TInstallFileGroupsDlg::AssignDialogProperties()
{
    TBaseInstallDlg::AssignDialogProperties();
    auto* Form = dynamic_cast<TFileGroupSelectForm*>(Dialog());
    if (!Form)
        return;
    Form->BackBtn()->SetVisible(false);
    Form->ProceedBtn()->SetModalResult(mrOk);
    TCustomInstall* Install = CurrentInstall();
    TPicture* Theme = ThemeBitmap()->Graphic() || !Install ? ThemeBitmap() : Install->DialogThemeBitmap();
    Form->ThemeBitmap()->Picture()->Assign(Theme);
    Form->SetButtons();
    Form->BackBtn()->SetVisible(false);
}
