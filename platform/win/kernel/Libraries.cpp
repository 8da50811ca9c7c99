#include "platform/win/kernel/Libraries.h"

#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

class TLoadedLibrary : public TKernelObject {
public:
    explicit TLoadedLibrary(void* library) : library_(library) {}
    ~TLoadedLibrary() override { dlclose(library_); }
    void* Symbol(const char* name) const { return dlsym(library_, name); }

private:
    void* library_;
};

bool HostFileExists(const std::string& hostPath)
{
    struct stat info {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

HMODULE LoadLibraryA(const char* libFileName)
{
    const std::string hostPath = libFileName ? Machine()->HostPath(libFileName) : std::string();
    if (hostPath.empty() || !HostFileExists(hostPath)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    void* library = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return 0;
    }
    return AddHandle(std::make_shared<TLoadedLibrary>(library));
}

FARPROC GetProcAddress(HMODULE module, const char* procName)
{
    const auto library = HandleObjectOf<TLoadedLibrary>(module);
    if (!library)
        return nullptr;
    void* symbol = procName ? library->Symbol(procName) : nullptr;
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    if (!HandleObjectOf<TLoadedLibrary>(module))
        return FALSE;
    return CloseHandle(module);
}
