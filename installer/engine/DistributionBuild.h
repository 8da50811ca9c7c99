// The distribution build of an install ("-b"): "setup.1" (the installer
// program and its pre-setup files), the loading program as "setup.exe" (or,
// without one, a copy of the installer), the main archive "files.1" of every
// declared file, and for a stand-alone build the self-extracting program.
#pragma once

#include <string>

class TCustomInstall;

// The folder of the installer library: the first folder of the search path
// (the ";"-separated value "SearchPath" of the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Harvicor\Library) that holds the marker file
// "H32V35.TXT"; IEInstall when there is none.
std::string InstallerLibraryFolder();

// Builds Install's distribution from the installer Program into Folder. The
// install's archive settings are put back however the build ends.
void BuildDistribution(TCustomInstall& Install, const std::string& Program, const std::string& Folder, bool StandAlone);

// The build folder that "BUILD.INF" beside Program names on its first line.
std::string BuildFolderFromBuildInfo(const std::string& Program);
