// One registry read in a program started for it, for the benchmark of a new
// process's first read: "RegistryRead KEY NAME" starts the machine as a
// program does, prints the string value NAME of the key KEY of
// HKEY_LOCAL_MACHINE and then its own peak resident memory in KB (VmHWM: the
// peak its starter sees through wait4 counts the starter's memory too), and
// exits 0, or 1 when it can't be read.
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/RegistryApi.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: RegistryRead KEY NAME\n");
        return 2;
    }
    StartMachine();
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, argv[1], 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    std::string value(1024, '\0');
    DWORD size = static_cast<DWORD>(value.size());
    const LONG error = RegQueryValueExA(key, argv[2], nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
    if (error != ERROR_SUCCESS)
        return 1;
    std::printf("%s\n%ld\n", value.c_str(), PeakResidentKb());
    return 0;
}
