/*
 * Renders the emulated machine as text: its drive table and settings, the work queued for the next
 * start, and one registry key. It can also write a string value into the registry. Key names are
 * parsed through the kRoots table, which serves both directions: RootName turns a root handle into
 * its long name, and RootOf turns a long or short name into the handle. Reading a key goes through
 * the stored registry document inside ReadRegistry. Writing goes through the live Reg*A calls.
 */
#include "tools/velmachine/MachineReport.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Reboot.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/kernel/RegistryStore.h"
#include "tools/velmachine/StartupWork.h"

#include <cstdio>
#include <optional>

namespace {

const char* DriveKindName(UINT type)
{
    // Maps GetDriveType-style codes to labels; an unlisted code shows as "unknown".
    switch (type) {
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_FIXED: return "fixed";
    case DRIVE_REMOTE: return "remote";
    case DRIVE_CDROM: return "cdrom";
    case DRIVE_RAMDISK: return "ramdisk";
    default: return "unknown";
    }
}

struct TRootName {
    const char* name;
    const char* shortName;
    HKEY root;
};

// Each root appears once, with both its long and its short name, so RootOf accepts either
// spelling, compared without case.
constexpr TRootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", "HKDD", HKEY_DYN_DATA},
};

const char* RootName(HKEY root)
{
    for (const TRootName& known : kRoots)
        if (known.root == root)
            return known.name;
    // "?" marks a root handle that is not in kRoots.
    return "?";
}

// The root a key name begins with ("HKEY_LOCAL_MACHINE" or "HKLM" ...); 0
// for none.
HKEY RootOf(const std::string& keyName)
{
    // With no backslash the whole name is the root, so "HKLM" alone gives HKEY_LOCAL_MACHINE.
    const std::string rootName = keyName.substr(0, keyName.find('\\'));
    for (const TRootName& known : kRoots)
        if (SameText(rootName, known.name) || SameText(rootName, known.shortName))
            return known.root;
    return 0;
}

// The stored path of a key name, through the root's own key.
std::optional<TRegistryPath> RegistryPathOf(const std::string& keyName)
{
    const size_t separator = keyName.find('\\');
    if (const HKEY root = RootOf(keyName)) {
        TRegistryPath path = FindRegistryHandle(root)->path;
        // Appends each piece between backslashes and drops empty ones. For "HKLM\Software\\X\" the
        // pieces are "Software", "", "X" and "", so the path gains only Software and X. With no
        // backslash the loop never starts and the root's own path is returned.
        for (size_t from = separator; from != std::string::npos && from < keyName.size();) {
            const size_t end = keyName.find('\\', from + 1);
            const std::string name = keyName.substr(from + 1, end == std::string::npos ? end : end - from - 1);
            if (!name.empty())
                path.push_back(name);
            from = end;
        }
        return path;
    }
    return std::nullopt;
}

void ReportPendingMoves(std::ostream& out, const TPendingWork& work)
{
    for (const TPendingMove& move : work.moves) {
        // An empty destination is a delete. The labels are padded to one width so that the paths
        // line up.
        if (move.to.empty())
            out << "  delete   " << move.from << "\n";
        else
            out << (move.replace ? "  replace  " : "  move     ") << move.from << " -> " << move.to << "\n";
    }
    for (const std::string& line : work.badLines)
        out << "  unreadable line of pending.txt: " << line << "\n";
}

} // namespace

void ReportDrives(std::ostream& out)
{
    const auto machine = Machine();
    const TMachineSettings& settings = machine->Settings();
    out << "Machine " << machine->Folder().string() << "\n";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TDriveEntry& drive = settings.Drive(letter);
        if (!drive.Present())
            continue;
        char kind[16];
        // The kind is padded to 10 characters so the column lines up. The longest label,
        // "removable", has 9.
        std::snprintf(kind, sizeof kind, "%-10s", DriveKindName(drive.type));
        // A CD-ROM drive shows the medium inserted in it; other drives show their target. An empty
        // value prints as "(no disc)".
        const std::string& shown = drive.type == DRIVE_CDROM ? drive.medium : drive.target;
        out << "  " << letter << ":  " << kind << (shown.empty() ? "(no disc)" : shown) << "\n";
    }
    char language[8];
    // The language is printed as four hex digits, e.g. 0x409 as "0409". Any kind other than
    // WindowsNT is reported as Windows 95.
    std::snprintf(language, sizeof language, "%04X", settings.language);
    out << "Platform " << (settings.kind == TMachineKind::WindowsNT ? "Windows NT" : "Windows 95") << ", screen "
        << settings.screenWidth << "x" << settings.screenHeight << " at " << settings.pixelsPerInch
        << " pixels per inch, language " << language << "\n";
}

void ReportPendingWork(std::ostream& out)
{
    const TPendingWork work = PendingWork();
    const std::vector<TWininitRename> renames = WininitRenames();
    const std::vector<TRunOnceCommand> commands = RunOnceCommands();
    // All three sources are read first, so the "nothing pending" line appears only when every list
    // is empty and no restart was requested.
    if (work.moves.empty() && work.badLines.empty() && renames.empty() && commands.empty() && !work.restartRequested) {
        out << "Nothing pending for the next start.\n";
        return;
    }
    out << "At the next start:\n";
    ReportPendingMoves(out, work);
    for (const TWininitRename& rename : renames) {
        if (SameText(rename.target, "NUL"))
            out << "  WININIT.INI: delete " << rename.source << "\n";
        else
            out << "  WININIT.INI: " << rename.source << " -> " << rename.target << "\n";
    }
    for (const TRunOnceCommand& command : commands)
        out << "  RunOnce " << RootName(command.root) << " \"" << command.name << "\": " << command.command << "\n";
    if (work.restartRequested)
        out << "A program asked for the restart.\n";
}

bool ReportRegistryKey(std::ostream& out, const std::string& keyName)
{
    const std::optional<TRegistryPath> path = RegistryPathOf(keyName);
    std::optional<std::string> text;
    if (path) {
        // The found key is copied into a fresh document at the same path. Text() then renders just
        // that key and its subkeys under its full name. The callback always reports success, so
        // only a failing read throws.
        const LONG error = ReadRegistry([&](const RegistryDocument& registry) -> LONG {
            if (const RegistryKey* key = registry.Find(*path)) {
                RegistryDocument shown;
                shown.Create(*path) = *key;
                text = shown.Text();
            }
            return ERROR_SUCCESS;
        });
        if (error != ERROR_SUCCESS)
            throw EMachineError("The registry can't be read: " + ErrorReason(error));
    }
    // An unknown root leaves path empty and text unset, so it is reported the same way as a
    // missing key.
    if (!text) {
        out << "No registry key " << keyName << "\n";
        return false;
    }
    out << *text;
    return true;
}

bool WriteRegistryString(const std::string& keyName, const std::string& name, const std::string& value)
{
    const HKEY root = RootOf(keyName);
    const size_t separator = keyName.find('\\');
    // A bare root such as "HKLM" has nothing to create under it and is refused.
    if (!root || separator == std::string::npos)
        return false;
    HKEY key = 0;
    if (RegCreateKeyExA(root, keyName.substr(separator + 1).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // REG_SZ data counts the terminating NUL, so "abc" is stored as 4 bytes. The key is closed
    // before the result is returned, on success or failure.
    const LONG error = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      DWORD(value.size() + 1));
    RegCloseKey(key);
    return error == ERROR_SUCCESS;
}
