/*
 * Declares the welcome page's class with no handlers of its own and registers it at startup; its
 * constructor initializes the form and applies the install theme.
 */
#include "installer/wizard/ordlg_WelcomeDlg.h"

#include "platform/classes/core/ClassBuilder.h"

namespace {

const bool Registered = RegisterPageForm(TWelcomeForm::StaticClass());

} // namespace

TWelcomeForm::TWelcomeForm(TComponent* AOwner) : TBaseInstallForm(AOwner, dmBeforeInstall, 5)
{
    InitForm();
    TakeInstallTheme(*this);
}

const TMetaClass& TWelcomeForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TWelcomeForm>("TWelcomeForm", &TBaseInstallForm::StaticClass()).Build();
    return Class;
}
