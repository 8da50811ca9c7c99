// A small installer for the tests: its form declares an install tree (three
// file groups of the archive C:\SETUP\files.1) and the program runs it from
// its command line, as the installer program does. Exit code 0 after a good
// install, 2 when the install waits for the restart, 1 otherwise.
#include "installer/engine/cmp_TInstall.h"
#include "installer/wizard/WizardInstallHost.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/kernel/Machine.h"

#include <cstdio>
#include <exception>

namespace {

class TTestInstallerForm : public TForm, public TInstallHostOwner {
public:
    explicit TTestInstallerForm(TComponent* AOwner) : TForm(AOwner) { InitForm(); }
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    TInstallHost& InstallHost() override { return WizardInstallHost(); }

    void InstallWentWell(TObject*) { GoodInstall = true; }
    static inline bool GoodInstall = false;
};

const TMetaClass& TTestInstallerForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTestInstallerForm>("TTestInstallerForm", &TForm::StaticClass())
                                        .Handler("InstallWentWell", &TTestInstallerForm::InstallWentWell)
                                        .Build();
    return Class;
}

TTestInstallerForm* TestInstallerForm = nullptr;

} // namespace

int main()
{
    try {
        StartMachine();
        TApplicationScope scope;
        RegisterClasses({&TInstall::StaticClass(), &TInstallFileGroup::StaticClass(), &TInstallFile::StaticClass()});
        Application->CreateForm(TestInstallerForm);
        Application->Run();
        if (TTestInstallerForm::GoodInstall)
            return 0;
        return CurrentInstall() && CurrentInstall()->Reboot() ? 2 : 1;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "test installer: %s\n", E.what());
        return 1;
    }
}
