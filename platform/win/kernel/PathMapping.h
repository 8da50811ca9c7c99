// Windows paths <-> host paths over the machine's drive table. A Windows name
// is matched against what exists on the host without regard to case, or by its
// short alias; Windows-1252 names become UTF-8 host names and back.
#pragma once

#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/WindowsPath.h"

#include <optional>
#include <string>

// The host path of a full Windows path. Names that match nothing on the host
// are taken as they are (for files about to be made). Empty when the drive
// does not exist or holds no disc.
std::string HostPathFor(const TMachineSettings& settings, const TWindowsPath& path);

// The Windows path of a host path (relative ones from the host's current
// folder): under the drive whose folder holds it most closely, Z: for any
// other path.
std::optional<TWindowsPath> WindowsPathFor(const TMachineSettings& settings, const std::string& hostPath);

// The short form of an existing path, each name as its short alias; nothing
// when a part of the path does not exist.
std::optional<TWindowsPath> ShortPathFor(const TMachineSettings& settings, const TWindowsPath& path);

// The host's name of "name" in the host folder "folder": the exact name when
// it exists, else the first name equal without regard to case or by short
// alias. Nothing when no entry matches.
std::optional<std::string> MatchHostName(const std::string& folder, const std::string& name);
