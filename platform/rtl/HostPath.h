// The file boundary: the system names files by Windows paths, the host by its
// own. The runtime's file routines and streams turn a Windows path into a host
// path only through HostPathOf, and a host path into a Windows one only
// through WindowsPathOf. The process's current folder is kept here as a
// Windows path, in step with the host's working directory (which child
// processes inherit).
//
// The machine layer installs its mappings (drives, case-insensitive
// components, short names) at start-up, before other threads run. Until then
// thin mappings serve: every drive letter is the host's root ("C:\a" ->
// "/a"), a host path is seen on drive Z: ("/a" -> "Z:\a"), and names change
// between Windows-1252 and UTF-8.
#pragma once

#include <functional>
#include <string>

// Gets a full Windows path ("X:\..." or "\\server\share\..."; "." and ".."
// resolved, "\" separated, Windows-1252) and gives the host path, UTF-8.
using THostPathMapper = std::function<std::string(const std::string& windowsPath)>;
// Gets an absolute host path and gives its full Windows path.
using TWindowsPathMapper = std::function<std::string(const std::string& hostPath)>;

// Expands windowsPath against the current folder, then maps it.
std::string HostPathOf(const std::string& windowsPath);
std::string WindowsPathOf(const std::string& hostPath);

// Installing a mapping (an empty one restores the thin one) makes the current
// folder be read again from the host's working directory.
void SetHostPathMapper(THostPathMapper mapper);
void SetWindowsPathMapper(TWindowsPathMapper mapper);
// The mappings installed now (empty while the thin ones serve), so that who
// installs others for a while can put these back.
THostPathMapper InstalledHostPathMapper();
TWindowsPathMapper InstalledWindowsPathMapper();

// The current folder: a full Windows path, without a trailing "\" except at a
// root. SetCurrentDir takes a relative name from the current folder and
// answers False, changing nothing, when the folder cannot be entered. The
// folder is remembered: change it only through SetCurrentDir (or install a
// mapping again after changing the host's working directory directly).
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& dir);

// The full Windows name of fileName seen from the current folder (see
// ExpandFileNameFrom).
std::string ExpandFileName(const std::string& fileName);
