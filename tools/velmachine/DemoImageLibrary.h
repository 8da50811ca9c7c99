// The image library "NViewLib.dll" put into the machine's system folder, as
// the installer puts it there.
#pragma once

#include <filesystem>

// Copies Built over any older copy; returns the host path of the copy.
std::filesystem::path InstallImageLibrary(const std::filesystem::path& Built);
