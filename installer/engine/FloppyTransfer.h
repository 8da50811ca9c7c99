// The transfer of a self-extracting setup onto floppies ("-f"): the loading
// program as "setup.exe" and the "setup.1" copy as "setup.1" on the first
// disk, then the main archive split into "files.1", "files.2" ... with a
// prompt for each further disk.
#pragma once

#include <string>

class TCustomInstall;

// Program is the self-extracting program; Drive the floppy's root ("a:").
// Short writes raise "Cannot create setup.exe on the A drive. Probably not
// enough room" (or setup.1); Cancel at a disk prompt raises "Aborted by user".
void TransferSetupToFloppies(TCustomInstall& Install, const std::string& Program, const std::string& Drive);
