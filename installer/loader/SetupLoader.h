// The loading program a self-extracting setup starts with: it reads its own
// trailer, unpacks the files of its "setup.1" copy (the installer program
// first, then the pre-setup files) into a new folder of the machine's
// temporary folder (LoaderFolder.h), starts the installer there with "-s"
// (the folder that holds the self-extracting program), "-e" (its file name)
// and "-c", waits for it and removes the folder again, unless the installer
// left its continuation in the restart list, which runs from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Unpacks the "setup.1" copy of Program into Folder; the paths of the files
// it made, the installer program first. Raises what the trailer or the
// archive raise.
std::vector<std::string> UnpackSetup(const std::string& Program, const std::string& Folder);

// The installer's command line for the self-extracting Program.
std::string InstallerCommandLine(const std::string& Installer, const std::string& Program);

// Exit codes: the installer's own; kLoaderFailed when nothing could start.
constexpr int32_t kLoaderFailed = 3;

int32_t RunSetupLoader(const std::string& Program);
