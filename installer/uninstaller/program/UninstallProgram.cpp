// The uninstaller program: removes the product its command line names. Its
// questions are shown on the display that $DISPLAY names, as every program
// of the machine shows its windows.
#include "installer/uninstaller/Uninstaller.h"
#include "platform/classes/controls/Application.h"
#include "platform/display/DisplayChoice.h"
#include "platform/rtl/FileNames.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/ProgramCommandLine.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        StartMachine();
        TDisplayScope display;
        TApplicationScope scope;
        char module[MAX_PATH + 1] = {};
        GetModuleFileNameA(0, module, sizeof module);
        return RunUninstaller(GetCommandLineA(), ExtractFileName(module));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "uninstall: %s\n", E.what());
        return kUninstallFailed;
    }
}
