#include "installer/uninstaller/LoggedPaths.h"

#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <memory>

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
    const std::optional<TWindowsPath> resolved = machine->ResolvedPath(Path);
    return resolved ? std::optional<std::string>(resolved->Text()) : std::nullopt;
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
