/*
 * Builds the page shown after a good install from its stored form, registers its class during
 * static initialisation, and applies the install's theme.
 */
#include "installer/wizard/ordlg_GoodInstallForm.h"

#include "platform/classes/core/ClassBuilder.h"

namespace {

const bool Registered = RegisterPageForm(TGoodInstallForm::StaticClass());

} // namespace

TGoodInstallForm::TGoodInstallForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmAfterGoodInstall, 10)
{
    InitForm();
    TakeInstallTheme(*this);
}

const TMetaClass& TGoodInstallForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TGoodInstallForm>("TGoodInstallForm", &TBaseInstallForm::StaticClass()).Build();
    return Class;
}
