/*
 * Loads libraries at run time as kernel handles. LoadLibraryA turns a Windows file name into a
 * host path through the machine's drives, opens it with dlopen and wraps the result in a
 * TLoadedLibrary. When no host file is there, a system library known by name is built from its
 * string tables instead, and those tables are registered as resources under the new handle.
 * GetProcAddress and FreeLibrary look the handle's object up by type, so any handle of another
 * kind is refused. Each object's destructor undoes its own loading: dlclose for a real library,
 * unregistering the resources for a system one.
 */
#include "platform/win/kernel/Libraries.h"

#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/StringTable.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/kernel/SystemLibraries.h"

#include <dlfcn.h>
#include <map>
#include <sys/stat.h>

namespace {

// Owns one dlopen handle for as long as the kernel object lives; Symbol is a plain dlsym lookup on
// it.
class TLoadedLibrary : public TKernelObject {
public:
    explicit TLoadedLibrary(void* library) : library_(library) {}
    ~TLoadedLibrary() override { dlclose(library_); }
    void* Symbol(const char* name) const { return dlsym(library_, name); }

private:
    void* library_;
};

// A system library of string tables alone: its resources are registered
// under its handle while it is loaded.
class TSystemLibrary : public TKernelObject {
public:
    explicit TSystemLibrary(std::span<const TSystemString> strings)
    {
        // Groups the strings into string blocks keyed by block number, with entry.Id %
        // kStringsPerBlock picking the slot; std::map hands them out in ascending block order, and
        // an id given twice keeps its last text.
        std::map<WORD, TStringBlock> blocks;
        for (const TSystemString& entry : strings)
            blocks[StringBlockOf(entry.Id)][entry.Id % kStringsPerBlock] = entry.Text;
        for (const auto& [number, block] : blocks)
            FBlocks.emplace_back(number, EncodeStringBlock(block));
    }
    // Unregisters only when Register has run and left FModule nonzero.
    ~TSystemLibrary() override
    {
        if (FModule)
            UnregisterResourceModule(FModule);
    }
    // The resources are keyed by the handle value, so this can only run once AddHandle has
    // produced it.
    void Register(HMODULE module)
    {
        FModule = module;
        std::vector<TResourceEntry> entries;
        for (const auto& [number, data] : FBlocks)
            entries.push_back({RT_STRING, number, data});
        RegisterResourceModule(module, entries);
    }

private:
    std::vector<std::pair<WORD, std::vector<uint8_t>>> FBlocks;
    HMODULE FModule = 0;
};

HMODULE LoadSystemLibrary(std::span<const TSystemString> strings)
{
    auto library = std::make_shared<TSystemLibrary>(strings);
    // The handle is made first and registered after, because Register needs the handle's value.
    const HMODULE module = AddHandle(library);
    library->Register(module);
    return module;
}

bool HostFileExists(const std::string& hostPath)
{
    struct stat info {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FolderPath(UINT (*folderOf)(char*, UINT))
{
    // Zeroed so that the result is an empty string if the folder function writes nothing.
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
    // A name holding a separator or drive colon is never searched, and a bare name found from the
    // current folder wins.
    if (fileName.find_first_of("\\/:") != std::string::npos || HostFileExists(named))
        return named;
    for (const std::string& folder : {FolderPath(GetSystemDirectoryA), FolderPath(GetWindowsDirectoryA)}) {
        const std::string candidate = Machine()->HostPath(folder + "\\" + fileName);
        if (HostFileExists(candidate))
            return candidate;
    }
    // Falls back to the unsearched path, which then fails LoadLibraryA's existence check.
    return named;
}

} // namespace

HMODULE LoadLibraryA(const char* libFileName)
{
    // A null name gives an empty host path and an empty span of system strings, so it ends in
    // ERROR_MOD_NOT_FOUND.
    const std::string hostPath = libFileName ? LibraryHostPath(libFileName) : std::string();
    if (hostPath.empty() || !HostFileExists(hostPath)) {
        const auto systemStrings = libFileName ? SystemLibraryStrings(libFileName) : std::span<const TSystemString>();
        if (!systemStrings.empty())
            return LoadSystemLibrary(systemStrings);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // RTLD_NOW resolves every reference at load time, so a library with unresolved symbols fails
    // here with ERROR_BAD_EXE_FORMAT instead of at its first call; RTLD_LOCAL keeps its symbols
    // out of the global lookup.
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
    if (!library) {
        // A system library exports nothing, so it gets ERROR_PROC_NOT_FOUND; any other kind of
        // handle gets null without a new last error.
        if (HandleObjectOf<TSystemLibrary>(module))
            SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = procName ? library->Symbol(procName) : nullptr;
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    // Refuses handles of other kinds, so FreeLibrary can't close a file or window handle.
    if (!HandleObjectOf<TLoadedLibrary>(module) && !HandleObjectOf<TSystemLibrary>(module))
        return FALSE;
    return CloseHandle(module);
}
