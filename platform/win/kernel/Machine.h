// The emulated Windows machine both programs live on: a host folder (see
// MachineFolder.h) holding machine.ini and the drives' folders. Machine() opens
// it on first use, giving a new folder its defaults: machine.ini, on C: the
// folders WINDOWS, WINDOWS\SYSTEM, WINDOWS\TEMP and Program Files, and a new
// registry the user's shell folder values (ShellFolderDefaults.h).
//
// A program calls StartMachine() once at start-up (test programs in their
// fixtures, after pointing $VELMORIN_MACHINE at a fresh folder); from then on
// the runtime's file routines reach files through the machine's drives.
#pragma once

#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/WindowsPath.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class TMachine {
public:
    explicit TMachine(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // What machine.ini was when the machine was read (its change time, size and
    // file number), to notice a change made by another program.
    const std::string& Stamp() const { return stamp_; }
    const TMachineSettings& Settings() const { return settings_; }

    // The full Windows path of a path seen from the current folder (nothing
    // for a network path).
    static std::optional<TWindowsPath> FullPath(const std::string& windowsPath);
    // The host path of a Windows path; empty when it lies on no drive that is
    // ready.
    std::string HostPath(const std::string& windowsPath) const;
    std::string HostPath(const TWindowsPath& path) const;
    // The Windows name of a host path (through Z: when outside every drive).
    std::optional<TWindowsPath> WindowsPath(const std::string& hostPath) const;
    // Where a full Windows path leads once every symbolic link and every drive
    // that shows a folder of another drive are followed: its path on the
    // outermost of the machine's own drives (fixed drives whose folders lie in
    // the machine's folder) that holds it. Nothing when it leads off them: to
    // the host (through the drive that shows it or a link), or to the
    // machine's own files.
    std::optional<TWindowsPath> ResolvedPath(const std::string& windowsPath) const;

private:
    std::filesystem::path folder_;
    std::string stamp_;
    TMachineSettings settings_;
};

// The machine of MachineFolder(), opened again when $VELMORIN_MACHINE names
// another folder (as test fixtures do) and when machine.ini changed (a disc
// inserted or ejected by another program). machine.ini is looked at again
// only after a change notice for it (FileChangeNotice.h), so a call costs a
// read of the notices and a stat of the folder, not a read of the file.
std::shared_ptr<const TMachine> Machine();

// Installs the machine's path mappings into the runtime (HostPathOf,
// WindowsPathOf and so the current folder).
void StartMachine();

// Opens the machine now (it is made on first use): a folder that can't be
// made or used throws EMachineError naming it with the reason, instead of
// the file system's raw message.
void OpenMachine();

// The standard folders of the machine, all on C:.
inline constexpr const char* kWindowsFolder = "C:\\WINDOWS";
inline constexpr const char* kSystemFolder = "C:\\WINDOWS\\SYSTEM";
inline constexpr const char* kTempFolder = "C:\\WINDOWS\\TEMP";
inline constexpr const char* kProgramFilesFolder = "C:\\Program Files";
