// Fendrel32: the installer of Velmorin32. Its main window declares the
// whole installation and is the landing screen from which the user starts
// the install; with "-b" the same program builds the distribution. Ends
// with 0 after a good install (or a build), 1 when the user left with the
// exit button and 255 otherwise.
#include "cdcommon/Globalv.h"
#include "installer/wizard/Fendrel32sFrm.h"
#include "platform/classes/controls/Application.h"
#include "platform/display/DisplayChoice.h"
#include "platform/win/kernel/Machine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The window ends the process at once with any code but 0, as the user
// expects when leaving or when a download was refused.
void EndProcess(int32_t Code)
{
    std::fflush(nullptr);
    std::_Exit(Code);
}

int32_t RunSetup()
{
    Application->SetTitle("Setup");
    Application->SetTitle("Setup For Velmorin");
    TSetupFrm::Halt = EndProcess;
    Application->CreateForm(SetupFrm);
    Application->Run();
    const TInstall* Install = SetupFrm->Install1;
    const bool Built = Install && (Install->HasSwitch('B') || Install->HasSwitch('F'));
    return Built ? 0 : SetupFrm->ExitCode();
}

} // namespace

int main()
{
    try {
        StartMachine();
        TDisplayScope Display;
        TApplicationScope Scope;
        InitializeGlobalv();
        const int32_t Code = RunSetup();
        FinalizeGlobalv();
        return Code;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Fendrel32: %s\n", E.what());
        return 255;
    }
}
