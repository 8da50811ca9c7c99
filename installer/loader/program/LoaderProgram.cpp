// The loading program of a self-extracting setup ("setup.exe").
#include "installer/loader/SetupLoader.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        StartMachine();
        // GetModuleFileNameA gives this program's own path, which is the self-extracting file
        // whose trailer and archive are read.
        char program[MAX_PATH + 1] = {};
        GetModuleFileNameA(0, program, sizeof program);
        return RunSetupLoader(program);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "setup: %s\n", E.what());
        return kLoaderFailed;
    }
}
