/*
 * Makes the loader's own temporary folder and clears the ones that earlier loaders left behind.
 * The constructor takes a mutex shared by every loader on the machine. While holding it, it
 * removes each prefixed ".TMP" entry of the temporary folder, unless a loader still holds that
 * entry's per-folder mutex or a RunOnce string names it. It then makes a uniquely named folder and
 * opens that folder's own mutex. This object keeps that mutex open until it is destroyed.
 */
#include "installer/loader/LoaderFolder.h"

#include "platform/classes/core/Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Mutex.h"
#include "platform/win/kernel/SystemInfo.h"

#include <filesystem>
#include <vector>

namespace {

constexpr char kPrefix[] = "VLN";
constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Taken while a loader sweeps the leftovers and makes its folder, so no
// loader removes the folder another has just made.
constexpr char kFoldersMutex[] = "Harvicor loader folders";

// The name is a fixed prefix plus the folder's upper-cased file name, so different spellings of
// one folder name one mutex: "c:\temp\vln1a.tmp" and "C:\TEMP\VLN1A.TMP" both end in "VLN1A.TMP".
std::string HoldName(const std::string& Folder)
{
    return "Harvicor loader " + UpperCase(ExtractFileName(Folder));
}

std::string TemporaryPath()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // The trailing backslash lets callers append a file name or pattern directly.
    return IncludeTrailingBackslash(temp);
}

// Only string-typed values of the machine's RunOnce key count; the list is empty when the key
// cannot be opened. Read errors are thrown to NeededAtRestart.
std::vector<std::string> RestartCommands()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    std::vector<std::string> commands;
    if (!registry.OpenKeyReadOnly(kRunOnceKey))
        return commands;
    TStringList names;
    registry.GetValueNames(&names);
    for (int32_t i = 0; i < names.Count(); ++i)
        if (registry.GetDataType(names.Strings(i)) == rdString)
            commands.push_back(registry.ReadString(names.Strings(i)));
    return commands;
}

// A named mutex exists only while some process has a handle to it, so opening it succeeds only
// while its loader lives. The handle is closed at once so this check does not keep the mutex
// alive.
bool HeldByRunningLoader(const std::string& Folder)
{
    const HANDLE hold = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, HoldName(Folder).c_str());
    if (!hold)
        return false;
    CloseHandle(hold);
    return true;
}

// The names of the loaders' entries in the temporary folder, files (a
// folder name not yet made a folder) and folders.
std::vector<std::string> LoaderEntries(const std::string& Temp)
{
    std::vector<std::string> names;
    TSearchRec found;
    // faAnyFile matches both folders and plain files, so a name whose file was made but not yet
    // turned into a folder is swept too.
    for (int32_t r = FindFirst(Temp + kPrefix + "*.TMP", faAnyFile, found); r == 0; r = FindNext(found))
        names.push_back(found.Name);
    FindClose(found);
    return names;
}

void RemoveLeftovers()
{
    const std::string temp = TemporaryPath();
    for (const std::string& name : LoaderEntries(temp)) {
        const std::string path = temp + name;
        if (HeldByRunningLoader(path) || NeededAtRestart(path))
            continue;
        std::error_code error;
        // The error_code overload keeps a failed removal, such as a file in use, from throwing;
        // the entry stays for a later sweep.
        std::filesystem::remove_all(HostPathOf(path), error);
    }
    // A loader killed while it removed or wrote a file here left its lock.
    RemoveLeftWriterLocks(HostPathOf(temp));
}

std::string NewTemporaryFolder()
{
    char name[MAX_PATH] = {};
    // GetTempFileNameA with 0 creates an empty file with a unique name. Deleting it and making a
    // folder of that name gives a unique folder. The shared mutex keeps another loader's sweep out
    // between these steps.
    if (!GetTempFileNameA(TemporaryPath().c_str(), kPrefix, 0, name) || !DeleteFileA(name) || !CreateDir(name))
        throw Exception("Cannot create a temporary folder for the setup files");
    return name;
}

} // namespace

bool NeededAtRestart(const std::string& Folder)
{
    // The trailing backslash keeps "C:\TEMP\VLN1A.TMP" from matching a command that names
    // "C:\TEMP\VLN1A.TMP2\SETUP.EXE". The comparison ignores case because both sides are
    // upper-cased.
    const std::string inside = UpperCase(IncludeTrailingBackslash(Folder));
    try {
        for (const std::string& command : RestartCommands())
            if (UpperCase(command).find(inside) != std::string::npos)
                return true;
    } catch (const Exception&) {
        return true; // a list that can't be read may need it
    }
    return false;
}

TLoaderFolder::TLoaderFolder()
{
    // If another loader already made the mutex, this opens it. The wait then lasts until that
    // loader has swept and made its folder.
    const HANDLE folders = CreateMutexA(nullptr, FALSE, kFoldersMutex);
    if (!folders || WaitForSingleObject(folders, INFINITE) != WAIT_OBJECT_0)
        throw Exception("Cannot create a temporary folder for the setup files");
    // The guard releases and closes the shared mutex on every exit, including when the sweep or
    // the folder creation throws.
    const ScopeGuard release([folders] {
        ReleaseMutex(folders);
        CloseHandle(folders);
    });
    RemoveLeftovers();
    path_ = NewTemporaryFolder();
    // The folder's own mutex is created before the guard releases the shared mutex, so no later
    // sweep can see the new folder unheld.
    hold_ = CreateMutexA(nullptr, FALSE, HoldName(path_).c_str());
}

TLoaderFolder::~TLoaderFolder()
{
    // Closing the last handle ends the hold, so the next loader's sweep may remove the folder.
    if (hold_)
        CloseHandle(hold_);
}

void TLoaderFolder::RemoveUnlessNeededAtRestart() const
{
    if (NeededAtRestart(path_))
        return;
    std::error_code error;
    std::filesystem::remove_all(HostPathOf(path_), error);
}
