// The file boundary: the system names files by Windows paths, the host by its
// own. The runtime's file routines and streams turn a Windows path into a host
// path only through HostPathOf. The machine layer installs its mapping (drives,
// case-insensitive components, short names) at start-up; until then a thin
// mapping turns "\" into "/" and takes a drive-lettered path as host-absolute.
#pragma once

#include <functional>
#include <string>

using THostPathMapper = std::function<std::string(const std::string& windowsPath)>;

std::string HostPathOf(const std::string& windowsPath);

// Installs a mapping; an empty mapper restores the thin one.
void SetHostPathMapper(THostPathMapper mapper);
