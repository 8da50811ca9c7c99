/*
 * Builds the emulated machine from its host folder. The constructor stamps machine.ini (writing a
 * default one first if it is missing) and parses it, resolving drive targets against the folder
 * and placing CD media. It also makes the standard folders and the run folder and seeds a new
 * registry. Translation between Windows and host paths goes through the settings; ResolvedPath
 * canonicalises a host path and renames it on the outermost own drive. Machine() shares one cached
 * instance behind a mutex and builds it again when the folder or the stamp of machine.ini changes,
 * and StartMachine hooks the mappings into the runtime.
 */
#include "platform/win/kernel/Machine.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/FileChangeNotice.h"
#include "platform/win/kernel/HostFiles.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineFolder.h"
#include "platform/win/kernel/PathMapping.h"
#include "platform/win/kernel/ShellFolderDefaults.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether path is folder or lies below it (both resolved host paths).
bool Holds(const fs::path& folder, const fs::path& path)
{
    // Compares whole components, so /m/drives holds /m/drives/c and /m/drives itself but not
    // /m/drivesX.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

struct OwnDrive {
    char letter;
    fs::path folder; // resolved
};

// The fixed drives whose folders lie in the machine's folder (not the one
// that shows the host), their folders resolved.
std::vector<OwnDrive> OwnDrives(const fs::path& machineFolder, const TMachineSettings& settings)
{
    std::vector<OwnDrive> drives;
    std::error_code error;
    // weakly_canonical follows the symbolic links of the existing prefix, so the machine folder
    // and the drive folders compare as resolved paths.
    const fs::path machine = fs::weakly_canonical(machineFolder, error);
    if (error)
        return drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TDriveEntry& drive = settings.Drive(letter);
        if (drive.type != DRIVE_FIXED || drive.target.empty())
            continue;
        const fs::path folder = fs::weakly_canonical(drive.target, error);
        // Example: with machine /h/m, C=drives/c resolved to /h/m/drives/c is own, while Z=/ lies
        // outside /h/m and a drive showing /h/m itself is excluded.
        if (!error && folder != machine && Holds(machine, folder))
            drives.push_back({letter, folder});
    }
    return drives;
}

// A new machine's machine.ini; one written meanwhile by another program stays.
void CreateDefaultIni(const fs::path& ini)
{
    // The callback sees the file's current text: an empty one gets the default, and nullopt leaves
    // whatever is there untouched.
    UpdateFileAtomically(ini, IniDocument::MaxTextSize, [](const std::string& current) {
        return current.empty() ? std::optional<std::string>(DefaultMachineIni()) : std::nullopt;
    });
}

std::string ResolvedTarget(const fs::path& folder, const std::string& target)
{
    if (target.empty())
        return {};
    // An absolute target replaces the folder under operator/, so "/" stays "/" while "drives/c"
    // becomes <folder>/drives/c; a trailing slash is trimmed but a lone "/" is kept.
    std::string resolved = fs::weakly_canonical(folder / target).string();
    if (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    return resolved;
}

TMachineSettings LoadSettings(const fs::path& folder)
{
    const fs::path ini = folder / "machine.ini";
    std::string text;
    if (ReadWholeFile(ini, IniDocument::MaxTextSize, text) != ERROR_SUCCESS)
        throw EMachineError("machine.ini of " + folder.string() + " can't be read");
    TMachineSettings settings = ParseMachineIni(text);
    // Slot i is drive letter 'A' + i, which PlaceCdMedium is given.
    for (size_t i = 0; i < settings.drives.size(); ++i) {
        TDriveEntry& drive = settings.drives[i];
        drive.target = ResolvedTarget(folder, drive.target);
        if (drive.type == DRIVE_CDROM)
            PlaceCdMedium(folder, static_cast<char>('A' + i), drive);
    }
    return settings;
}

// The stamp of machine.ini, which a new machine gets first.
std::string IniStampOfNewOrOld(const fs::path& folder)
{
    const fs::path ini = folder / "machine.ini";
    if (!fs::exists(ini))
        CreateDefaultIni(ini);
    return detail::FileStamp(ini);
}

} // namespace

TMachine::TMachine(fs::path folder)
    : folder_(std::move(folder)), stamp_(IniStampOfNewOrOld(folder_)), settings_(LoadSettings(folder_))
{
    // HostPath is empty when C: is not ready, and the folder is then skipped.
    for (const char* standard : {kWindowsFolder, kSystemFolder, kTempFolder, kProgramFilesFolder})
        if (const std::string host = HostPath(*TWindowsPath::Parse(standard)); !host.empty())
            fs::create_directories(host);
    MakeRunFolder(folder_);
    // A machine without a registry is new: it gets the shell's folder values.
    if (!fs::exists(folder_ / "registry.reg") && folder_ == MachineFolder())
        WriteShellFolderDefaults(folder_ / "registry.reg");
}

std::optional<TWindowsPath> TMachine::FullPath(const std::string& windowsPath)
{
    return TWindowsPath::Parse(ExpandFileName(windowsPath));
}

std::string TMachine::HostPath(const std::string& windowsPath) const
{
    const std::optional<TWindowsPath> full = FullPath(windowsPath);
    return full ? HostPath(*full) : std::string();
}

std::string TMachine::HostPath(const TWindowsPath& path) const
{
    return HostPathFor(settings_, path);
}

std::optional<TWindowsPath> TMachine::WindowsPath(const std::string& hostPath) const
{
    return WindowsPathFor(settings_, hostPath);
}

std::optional<TWindowsPath> TMachine::ResolvedPath(const std::string& windowsPath) const
{
    const std::string host = HostPath(windowsPath);
    std::error_code error;
    const fs::path resolved = host.empty() ? fs::path() : fs::weakly_canonical(host, error);
    if (resolved.empty() || error)
        return std::nullopt;
    std::optional<OwnDrive> outermost;
    // Takes the shortest folder among the own drives that hold the path: with C at /m/drives/c and
    // E at /m/drives/c/sub, /m/drives/c/sub/x becomes C:\sub\x.
    for (const OwnDrive& drive : OwnDrives(folder_, settings_))
        if (Holds(drive.folder, resolved) &&
            (!outermost || drive.folder.native().size() < outermost->folder.native().size()))
            outermost = drive;
    if (!outermost)
        return std::nullopt;
    TWindowsPath path{outermost->letter, {}};
    // A path equal to the drive folder gives "." and so the drive's root; names are turned from
    // UTF-8 into Windows-1252.
    for (const fs::path& name : resolved.lexically_relative(outermost->folder))
        if (name != "." && !name.empty())
            path.names.push_back(Utf8ToWin1252(name.string()));
    return path;
}

std::shared_ptr<const TMachine> Machine()
{
    static std::mutex guard;
    static std::shared_ptr<const TMachine> machine;
    // Set up before machine.ini is looked at, so no later change is missed.
    static std::unique_ptr<TFileChangeNotice> notice;
    const fs::path folder = MachineFolder();
    const fs::path ini = folder / "machine.ini";
    std::lock_guard lock(guard);
    // The fast path touches no file, so machine.ini's stamp is read again only after a notice.
    if (machine && machine->Folder() == folder && notice && notice->Watches(ini) && !notice->MayHaveChanged())
        return machine;
    // The notice is made before the stamp is read, so a change made while reading still raises it.
    if (!notice || !notice->Watches(ini))
        notice = std::make_unique<TFileChangeNotice>(ini);
    // Rebuilt only on a real difference; a notice without a stamp change keeps the same instance.
    if (!machine || machine->Folder() != folder || machine->Stamp() != detail::FileStamp(ini))
        machine = std::make_shared<const TMachine>(folder);
    return machine;
}

void StartMachine()
{
    // Each mapping calls Machine() anew, so it follows a switch of folder or a changed
    // machine.ini.
    SetHostPathMapper([](const std::string& fullPath) {
        const std::optional<TWindowsPath> path = TWindowsPath::Parse(fullPath);
        return path ? Machine()->HostPath(*path) : std::string();
    });
    SetWindowsPathMapper([](const std::string& hostPath) {
        const std::optional<TWindowsPath> path = Machine()->WindowsPath(hostPath);
        return path ? path->Text() : std::string();
    });
}

void OpenMachine()
{
    // Machine() can throw filesystem_error from making folders; EMachineError from a bad
    // machine.ini passes through as it is.
    try {
        Machine();
    } catch (const fs::filesystem_error& error) {
        throw EMachineError("the machine folder \"" + error.path1().string() +
                            "\" can't be used: " + error.code().message());
    }
}
