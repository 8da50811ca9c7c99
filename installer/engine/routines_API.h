// System folders, the kind of Windows, temporary files and short paths.
#pragma once

#include "installer/engine/exceptions_Harvicor.h"

#include <cstdint>
#include <string>

struct OSVERSIONINFOA;

class EAPIRoutines : public EHarvicorAbnormal {
public:
    using EHarvicorAbnormal::EHarvicorAbnormal;
};

// The kinds GetWindowsKind answers.
enum TWindowsKind : int32_t { wkWin32s, wkWindows95, wkWindowsNT, wkWindowsNT35, wkOther };

// The platform's short (8.3) form of Path; Path itself when the platform
// can't shorten it (a path that does not exist).
std::string GetShortPath(const std::string& Path);

// The kind of the running Windows; EAPIRoutines when the version can't be read.
int32_t GetWindowsKind();
// The kind a version record describes: NT whose "major.minor" holds "3.5" is
// NT 3.5x, any other NT is NT 4 or later.
int32_t WindowsKindOf(const OSVERSIONINFOA& Version);

// A new unique name in the temporary folder, prefix "bat". Unless Keep is set
// the file made for the name is deleted again, so only the name is returned.
std::string GetTempFile(bool Keep);

std::string GetSystemDir();
std::string GetWindowsDir();
