// The settings of the emulated machine, as machine.ini holds them: the drive
// table, the platform kind, the screen and the user's language.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/WinTypes.h"

#include <array>
#include <optional>
#include <string>

// GetDriveTypeA's codes.
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// A machine.ini that can't be read as the machine's settings.
class EMachineError : public Exception {
public:
    using Exception::Exception;
};

enum class TMachineKind { Windows95, WindowsNT };

// One drive letter: its GetDriveTypeA code and its host folder. The target is
// absolute once the settings are loaded; a CD-ROM drive without a target is an
// empty drive (no disc).
//
// A CD-ROM drive's value in machine.ini names its medium: a disc image (a CUE
// sheet), a Linux CD-ROM device (/dev/...) or a folder standing for a data
// disc. ParseMachineIni leaves that name in target; the loaded machine moves it
// to medium (absolute) and puts the host folder of the drive's root in target
// (see CdMedia.h).
struct TDriveEntry {
    UINT type = DRIVE_NO_ROOT_DIR;
    std::string target;
    std::string medium;

    bool Present() const { return type != DRIVE_NO_ROOT_DIR; }
};

struct TMachineSettings {
    std::array<TDriveEntry, 26> drives; // A: to Z:
    TMachineKind kind = TMachineKind::Windows95;
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t pixelsPerInch = 96;
    WORD language = 0x0409;

    const TDriveEntry& Drive(char letter) const;
};

// The letter of the CD-ROM drive a new machine gets (empty until a disc image
// is inserted).
constexpr char kDefaultCdDrive = 'D';

// The text of machine.ini for a new machine.
std::string DefaultMachineIni();

// Parses machine.ini's text. Relative drive targets stay relative here; the
// machine resolves them against its folder. Throws EMachineError naming the
// first bad line.
TMachineSettings ParseMachineIni(const std::string& text);
