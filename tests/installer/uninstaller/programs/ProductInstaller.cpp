// A small product's installer for the end-to-end tests: its form declares
// the product's files (a shared library in the system folder among them),
// its uninstaller and its Start-menu link, and the
// program installs them when its form shows. Exit code 0 after a good
// install, 2 when the install waits for the restart, 1 otherwise.
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TUninstallEXE.h"
#include "installer/wizard/WizardInstallHost.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/kernel/Machine.h"

#include <cstdio>
#include <exception>

namespace {

class TProductInstallerForm : public TForm, public TInstallHostOwner {
public:
    explicit TProductInstallerForm(TComponent* AOwner) : TForm(AOwner) { InitForm(); }
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    TInstallHost& InstallHost() override { return WizardInstallHost(); }

    void InstallWentWell(TObject*) { GoodInstall = true; }
    static inline bool GoodInstall = false;
};

const TMetaClass& TProductInstallerForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TProductInstallerForm>("TProductInstallerForm", &TForm::StaticClass())
                                        .Handler("InstallWentWell", &TProductInstallerForm::InstallWentWell)
                                        .Build();
    return Class;
}

TProductInstallerForm* ProductInstallerForm = nullptr;

} // namespace

int main()
{
    try {
        StartMachine();
        TApplicationScope scope;
        RegisterClasses({&TInstall::StaticClass(), &TInstallFileGroup::StaticClass(), &TInstallFile::StaticClass(),
                         &TUninstallEXE::StaticClass(), &TMainLinkGroup::StaticClass(),
                         &TInstallMainLink::StaticClass()});
        Application->CreateForm(ProductInstallerForm);
        Application->Run();
        if (TProductInstallerForm::GoodInstall)
            return 0;
        return CurrentInstall() && CurrentInstall()->Reboot() ? 2 : 1;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "product installer: %s\n", E.what());
        return 1;
    }
}
