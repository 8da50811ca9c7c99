// velmachine: shows the emulated machine and simulates its restart.
//   velmachine                 the drives and the pending work
//   velmachine drives          the drive table and settings
//   velmachine pending         what the next start will do
//   velmachine key <KEY>       a registry key with its values and subkeys
//   velmachine set <KEY> <NAME> <VALUE>  writes a string value into a key
//   velmachine reboot          restarts the machine: pending moves, WININIT.INI,
//                              RunOnce commands
//   velmachine insert <X:> <MEDIUM>  puts a disc image (.cue), a Linux CD-ROM
//                              device or a folder into a CD-ROM drive
//   velmachine eject <X:>      takes the disc out of a CD-ROM drive
//   velmachine start <PATH> [ARGS...]  starts a program of the machine by its
//                              Windows path, or by a shortcut (".lnk") as the
//                              Start menu does, and waits for it; its exit code
//   velmachine demo            makes the demo disc and inserts it into the
//                              first CD-ROM drive when that is empty, sets up
//                              velrip and lame for conversions and puts the
//                              image library into the system folder
#include "platform/rtl/Exceptions.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/mm/CdDrawer.h"
#include "tools/velmachine/DemoDisc.h"
#include "tools/velmachine/DemoImageLibrary.h"
#include "tools/velmachine/DemoSettings.h"
#include "tools/velmachine/MachineReboot.h"
#include "tools/velmachine/MachineReport.h"
#include "tools/velmachine/StartProgram.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::cerr << "usage: velmachine [drives | pending | key <KEY> | set <KEY> <NAME> <VALUE> | reboot | insert <X:> "
                 "<MEDIUM> | eject <X:> | "
                 "start <PATH> [ARGS...] | demo]\n";
    return 2;
}

int Run(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 1) {
        ReportDrives(std::cout);
        ReportPendingWork(std::cout);
        return 0;
    }
    if (command == "drives" && argc == 2) {
        ReportDrives(std::cout);
        return 0;
    }
    if (command == "pending" && argc == 2) {
        ReportPendingWork(std::cout);
        return 0;
    }
    if (command == "key" && argc == 3)
        return ReportRegistryKey(std::cout, argv[2]) ? 0 : 1;
    if (command == "set" && argc == 5)
        return WriteRegistryString(argv[2], argv[3], argv[4]) ? 0 : 1;
    if (command == "reboot" && argc == 2)
        return RebootMachine(std::cout) ? 0 : 1;
    if (command == "insert" && argc == 4) {
        InsertDisc(argv[2][0], argv[3]);
        return 0;
    }
    if (command == "eject" && argc == 3) {
        EjectDisc(argv[2][0]);
        return 0;
    }
    if (command == "start" && argc >= 3)
        return static_cast<int>(StartProgram(argv[2], std::vector<std::string>(argv + 3, argv + argc)));
    if (command == "demo" && argc == 2) {
        std::cout << InsertDemoDisc().string() << "\n";
        WriteDemoConversionSettings(fs::read_symlink("/proc/self/exe"));
        std::cout << InstallImageLibrary(VELMORIN_NVIEWLIB).string() << "\n";
        return 0;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        StartMachine();
        OpenMachine();
        return Run(argc, argv);
    } catch (const Exception& error) {
        std::cerr << "velmachine: " << error.Message() << "\n";
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::cerr << "velmachine: " << error.path1().string() << ": " << error.code().message() << "\n";
        return 1;
    }
}
