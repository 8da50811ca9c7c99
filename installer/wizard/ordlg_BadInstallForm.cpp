/*
 * Defines the page that reports an install that did not complete, registered with RegisterPageForm
 * at static initialization and built for dmAfterBadInstall at order 10.
 */
#include "installer/wizard/ordlg_BadInstallForm.h"

#include "platform/classes/core/ClassBuilder.h"

namespace {

const bool Registered = RegisterPageForm(TBadInstallForm::StaticClass());

} // namespace

TBadInstallForm::TBadInstallForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmAfterBadInstall, 10)
{
    InitForm();
    // Applied after InitForm, to the form as InitForm leaves it.
    TakeInstallTheme(*this);
}

const TMetaClass& TBadInstallForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TBadInstallForm>("TBadInstallForm", &TBaseInstallForm::StaticClass()).Build();
    return Class;
}
