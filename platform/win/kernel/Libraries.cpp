#include "platform/win/kernel/Libraries.h"

#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/SystemInfo.h"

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

std::string FolderPath(UINT (*folderOf)(char*, UINT))
{
    char folder[MAX_PATH] = {};
    folderOf(folder, sizeof(folder));
    return folder;
}

// A bare file name is looked for as Windows does: in the current folder, then
// the system folder, then the Windows folder. A name with a folder is taken
// as it is.
std::string LibraryHostPath(const std::string& fileName)
{
    const std::string named = Machine()->HostPath(fileName);
    if (fileName.find_first_of("\\/:") != std::string::npos || HostFileExists(named))
        return named;
    for (const std::string& folder : {FolderPath(GetSystemDirectoryA), FolderPath(GetWindowsDirectoryA)}) {
        const std::string candidate = Machine()->HostPath(folder + "\\" + fileName);
        if (HostFileExists(candidate))
            return candidate;
    }
    return named;
}

} // namespace

HMODULE LoadLibraryA(const char* libFileName)
{
    const std::string hostPath = libFileName ? LibraryHostPath(libFileName) : std::string();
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
