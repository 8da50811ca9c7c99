/*
 * Reads and clears the start-up work that lives outside the pending-move list: the [Rename] lines
 * of WININIT.INI and the RunOnce values under HKLM and HKCU. Listing goes through the stored
 * documents, via ReadProfileFile and ReadRegistry. Deleting a RunOnce value goes through the live
 * registry API under kRunOnceKey, the same key that RunOncePath builds.
 */
#include "tools/velmachine/StartupWork.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/ProfileFile.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryStore.h"

namespace {

constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

TRegistryPath RunOncePath(HKEY root)
{
    // Starts from the stored path behind the root's handle and appends the same five names as
    // kRunOnceKey.
    TRegistryPath path = FindRegistryHandle(root)->path;
    for (const char* name : {"Software", "Microsoft", "Windows", "CurrentVersion", "RunOnce"})
        path.push_back(name);
    return path;
}

// A string value's text without its terminating NUL.
std::string StringOf(const RegistryValue& value)
{
    // Stored string data may carry its terminating NUL. Without one, find gives npos and the whole
    // data is kept.
    const size_t end = value.data.find('\0');
    return value.data.substr(0, end);
}

void ThrowUnlessRead(DWORD error, const std::string& what)
{
    // The callers pass the read error here, and it is turned into an EMachineError naming what
    // could not be read.
    if (error != ERROR_SUCCESS)
        throw EMachineError(what + " can't be read: " + ErrorReason(error));
}

} // namespace

std::string WininitPath()
{
    return ProfileFilePath("WININIT.INI");
}

std::vector<TWininitRename> WininitRenames()
{
    std::vector<TWininitRename> renames;
    const DWORD error = ReadProfileFile("WININIT.INI", [&](const IniDocument& ini) {
        for (const std::string& entry : ini.SectionEntries("Rename")) {
            const size_t equals = entry.find('=');
            renames.push_back({Trim(entry.substr(0, equals)), Trim(entry.substr(equals + 1))});
        }
    });
    ThrowUnlessRead(error, WininitPath());
    return renames;
}

std::vector<TRunOnceCommand> RunOnceCommands()
{
    std::vector<TRunOnceCommand> commands;
    const LONG error = ReadRegistry([&](const RegistryDocument& registry) -> LONG {
        // HKLM's commands come before HKCU's. Only string types are kept, and REG_EXPAND_SZ text
        // is returned unexpanded.
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            if (const RegistryKey* key = registry.Find(RunOncePath(root)))
                for (const RegistryValue& value : key->Values())
                    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
                        commands.push_back({root, value.name, StringOf(value)});
        return ERROR_SUCCESS;
    });
    ThrowUnlessRead(static_cast<DWORD>(error), "The registry");
    return commands;
}

bool DeleteRunOnceCommand(const TRunOnceCommand& command)
{
    HKEY key = 0;
    // KEY_SET_VALUE is the only access needed to delete a value. The result is false when the key
    // can't be opened or the value can't be deleted.
    if (RegOpenKeyExA(command.root, kRunOnceKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const bool deleted = RegDeleteValueA(key, command.name.c_str()) == ERROR_SUCCESS;
    RegCloseKey(key);
    return deleted;
}
