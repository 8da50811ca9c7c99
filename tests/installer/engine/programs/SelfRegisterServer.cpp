// A self-registering library for the installer's tests: DllRegisterServer
// notes in the current folder that it ran, and succeeds.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int DllRegisterServer()
{
    FILE* note = std::fopen("registered.txt", "w");
    if (!note)
        return 1;
    std::fputs("registered", note);
    std::fclose(note);
    return 0;
}
