#include "installer/uninstaller/LoggedPaths.h"

#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/Charset.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A full path ("X:\...") whose every name is a name of its own: not empty,
// and not ending in a dot or a blank, which the file system drops
// ("WINDOWS." is "WINDOWS", "..." is no name at all).
bool IsPlainFullPath(const std::string& Path)
{
    if (Path.size() < 4 || Path[1] != ':' || Path[2] != '\\' || !std::isalpha(static_cast<unsigned char>(Path[0])))
        return false;
    if (std::any_of(Path.begin(), Path.end(), [](char C) { return static_cast<unsigned char>(C) < 0x20 || C == '/'; }))
        return false;
    size_t start = 3;
    while (start <= Path.size()) {
        const size_t end = std::min(Path.find('\\', start), Path.size());
        const std::string name = Path.substr(start, end - start);
        if (name.empty() || name.back() == '.' || name.back() == ' ')
            return false;
        start = end + 1;
    }
    return true;
}

// Whether Path is Folder or lies below it (both resolved host paths).
bool Holds(const fs::path& Folder, const fs::path& Path)
{
    return std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end()).first == Folder.end();
}

struct TOwnDrive {
    char Letter;
    fs::path Folder; // resolved
};

// The machine's fixed drives whose folders lie in the machine's folder (not
// the one that shows the host), their folders resolved.
std::vector<TOwnDrive> OwnDrives(const TMachine& Machine)
{
    std::vector<TOwnDrive> drives;
    std::error_code error;
    const fs::path machine = fs::weakly_canonical(Machine.Folder(), error);
    if (error)
        return drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TDriveEntry& drive = Machine.Settings().Drive(letter);
        if (drive.type != DRIVE_FIXED || drive.target.empty())
            continue;
        const fs::path folder = fs::weakly_canonical(drive.target, error);
        if (!error && folder != machine && Holds(machine, folder))
            drives.push_back({letter, folder});
    }
    return drives;
}

std::string Normalised(const std::string& Folder)
{
    return UpperCase(RemoveBackslash(Folder));
}

// The folder as it resolves, as text to compare; the text itself when it
// leads nowhere on the machine.
std::string ResolvedFolder(const std::string& Folder)
{
    return Normalised(ResolveMachinePath(RemoveBackslash(Folder)).value_or(Folder));
}

} // namespace

std::optional<std::string> ResolveMachinePath(const std::string& Path)
{
    const std::shared_ptr<const TMachine> machine = Machine();
    if (!machine || !IsPlainFullPath(Path))
        return std::nullopt;
    const std::string host = machine->HostPath(Path);
    std::error_code error;
    const fs::path resolved = host.empty() ? fs::path() : fs::weakly_canonical(host, error);
    if (resolved.empty() || error)
        return std::nullopt;
    std::optional<TOwnDrive> outermost;
    for (const TOwnDrive& drive : OwnDrives(*machine))
        if (Holds(drive.Folder, resolved) &&
            (!outermost || drive.Folder.native().size() < outermost->Folder.native().size()))
            outermost = drive;
    if (!outermost)
        return std::nullopt;
    TWindowsPath path{outermost->Letter, {}};
    for (const fs::path& name : resolved.lexically_relative(outermost->Folder))
        if (name != "." && !name.empty())
            path.names.push_back(Utf8ToWin1252(name.string()));
    return path.Text();
}

bool IsSystemFolder(const std::string& Folder)
{
    const std::string folder = ResolvedFolder(Folder);
    if (folder.size() <= 2)
        return true;
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    for (const std::string& system :
         {GetWindowsDir(), GetSystemDir(), std::string(temp), GetProgramFilesDir(), GetCommonFilesDir()})
        if (folder == ResolvedFolder(system))
            return true;
    return false;
}
