#include "platform/win/kernel/Machine.h"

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

#include <mutex>

namespace fs = std::filesystem;

namespace {

// A new machine's machine.ini; one written meanwhile by another program stays.
void CreateDefaultIni(const fs::path& ini)
{
    UpdateFileAtomically(ini, IniDocument::MaxTextSize, [](const std::string& current) {
        return current.empty() ? std::optional<std::string>(DefaultMachineIni()) : std::nullopt;
    });
}

std::string ResolvedTarget(const fs::path& folder, const std::string& target)
{
    if (target.empty())
        return {};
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

std::shared_ptr<const TMachine> Machine()
{
    static std::mutex guard;
    static std::shared_ptr<const TMachine> machine;
    // Set up before machine.ini is looked at, so no later change is missed.
    static std::unique_ptr<TFileChangeNotice> notice;
    const fs::path folder = MachineFolder();
    const fs::path ini = folder / "machine.ini";
    std::lock_guard lock(guard);
    if (machine && machine->Folder() == folder && notice && notice->Watches(ini) && !notice->MayHaveChanged())
        return machine;
    if (!notice || !notice->Watches(ini))
        notice = std::make_unique<TFileChangeNotice>(ini);
    if (!machine || machine->Folder() != folder || machine->Stamp() != detail::FileStamp(ini))
        machine = std::make_shared<const TMachine>(folder);
    return machine;
}

void StartMachine()
{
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
    try {
        Machine();
    } catch (const fs::filesystem_error& error) {
        throw EMachineError("the machine folder \"" + error.path1().string() +
                            "\" can't be used: " + error.code().message());
    }
}
