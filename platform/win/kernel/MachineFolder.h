// Where the emulated Windows machine lives on the host: $VELMORIN_MACHINE, or
// $XDG_DATA_HOME/velmorin-machine (~/.local/share/velmorin-machine when
// XDG_DATA_HOME is unset). The folder is created when it is first named,
// not again on each call while it stays the one named.
#pragma once

#include <filesystem>

std::filesystem::path MachineFolder();

// What the machine's running programs share lives in its run/ folder: the
// register of their windows, their named mutexes and their claims on CD
// drives (each a folder), the counter of handles and the registered window
// messages. Every machine has these from the start, so programs only put
// things into them and take them out again.
inline constexpr const char* kRunWindows = "windows";
inline constexpr const char* kRunMutexes = "mutexes";
inline constexpr const char* kRunCdClaims = "cdaudio";
inline constexpr const char* kRunHandles = "handles";
inline constexpr const char* kRunMessages = "messages";

// The part of the run folder of the machine in folder machine.
std::filesystem::path RunPath(const std::filesystem::path& machine, const char* part);

// Makes the run folder of the machine in folder machine with its parts;
// those that are there stay as they are.
void MakeRunFolder(const std::filesystem::path& machine);
