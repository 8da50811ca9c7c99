/*
 * Loads the status box's stored form; unlike the install pages here, it registers no page and
 * applies no install theme.
 */
#include "installer/wizard/ordlg_InstallStatus.h"

#include "platform/classes/core/ClassBuilder.h"

TInstallStatusForm::TInstallStatusForm(TComponent* AOwner) : TBaseHarvicorForm(AOwner)
{
    InitForm();
}

const TMetaClass& TInstallStatusForm::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallStatusForm>("TInstallStatusForm", &TBaseHarvicorForm::StaticClass()).Build();
    return Class;
}
