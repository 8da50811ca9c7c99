// The uninstaller program: removes the product its command line names.
#include "installer/uninstaller/Uninstaller.h"
#include "platform/classes/Application.h"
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
        TApplicationScope scope;
        char module[MAX_PATH + 1] = {};
        GetModuleFileNameA(0, module, sizeof module);
        return RunUninstaller(GetCommandLineA(), ExtractFileName(module));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "uninstall: %s\n", E.what());
        return kUninstallFailed;
    }
}
