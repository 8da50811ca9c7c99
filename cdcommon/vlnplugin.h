// Plug-in files ("*.vlnp"): INI files that describe one outside conversion
// program, with one section per program version. InstallPlugIn takes the
// section written for this program's version, finds the program on the
// machine and replaces the extractor's or the encoder's section of the
// settings file with the program's path and the file's other keys.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TCustomIniFile;

// The program's own version times 100 (1.71 is 171), set by the caller before
// InstallPlugIn.
extern int32_t PlugInHostVersion;

// The address shown when the plug-in's program cannot be found and the file
// names none.
extern const char* const kDefaultPlugInURL;

// Installs the plug-in file into the settings file Target ("Velmorin.ini"):
// true on success. Every failure is told to the user and leaves Target as it
// was; the section is replaced in one write.
bool InstallPlugIn(const std::string& Target, const std::string& PlugInFile);

// The section with the highest version number not above PlugInHostVersion
// (the first of equal numbers; a name that reads as 0 never), or "".
std::string ChoosePlugInSection(TCustomIniFile& PlugIn);

// A registry place of a "RegKey" key: "root,key path,value name", the root a
// signed decimal handle (HKEY_LOCAL_MACHINE is -2147483646). A text without a
// comma, or a root that is no integer, gives root 0.
struct TRegKeyPlace {
    int32_t Root = 0;
    std::string KeyPath;
    std::string ValueName;
    bool operator==(const TRegKeyPlace&) const = default;
};
TRegKeyPlace ParseRegKeySpec(const std::string& Text);

// Path becomes the folder that the entry's registry value names followed by
// Path's file name, when that file exists. Only negative roots are looked at;
// any failure leaves Path as it was.
void LocateByRegKey(const std::string& Entry, std::string& Path);

namespace detail {

// The section names a plug-in file may fill, as the settings file names them.
// Another TYPE would let a plug-in replace any section ([Global], a disc's).
const char* PlugInTargetSection(const std::string& Type);

// Whether a plug-in key is copied: not App, TYPE, a "RegKey" key or a "Dir"
// key ("DestinationDir" is copied; "Dir" is looked for without regard to case).
bool CopiedPlugInKey(const std::string& Key);

// The choice of ChoosePlugInSection among section names in file order.
std::string ChooseSection(const std::vector<std::string>& Names, int32_t HostVersion);

} // namespace detail
