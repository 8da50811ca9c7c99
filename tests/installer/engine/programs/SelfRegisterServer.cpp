// A self-registering library for the installer's and the uninstaller's
// tests: DllRegisterServer and DllUnregisterServer note in the current
// folder that they ran, and succeed.
#include <cstdio>

namespace {

int Note(const char* File, const char* Text)
{
    FILE* note = std::fopen(File, "w");
    if (!note)
        return 1;
    std::fputs(Text, note);
    std::fclose(note);
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int DllRegisterServer()
{
    return Note("registered.txt", "registered");
}

extern "C" __attribute__((visibility("default"))) int DllUnregisterServer()
{
    return Note("unregistered.txt", "unregistered");
}
