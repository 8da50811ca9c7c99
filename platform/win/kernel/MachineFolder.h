// Where the emulated Windows machine lives on the host: $VELMORIN_MACHINE, or
// $XDG_DATA_HOME/velmorin-machine (~/.local/share/velmorin-machine when
// XDG_DATA_HOME is unset). The folder is created on first use.
#pragma once

#include <filesystem>

std::filesystem::path MachineFolder();
