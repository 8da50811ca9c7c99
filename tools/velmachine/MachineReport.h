// velmachine's views of the machine, as text for the user.
#pragma once

#include <ostream>
#include <string>

// The drive table and the machine's settings.
void ReportDrives(std::ostream& out);
// Everything the next start will do (see StartupWork.h and Reboot.h).
void ReportPendingWork(std::ostream& out);
// A registry key ("HKEY_LOCAL_MACHINE\Software\..."; HKLM, HKCU, HKCR, HKU,
// HKCC and HKDD may stand for the roots) with its values and subkeys, in the
// registry's text form. False, with a message, when there is no such key.
bool ReportRegistryKey(std::ostream& out, const std::string& keyName);
// Writes a string value into a key (made when missing) named with its root
// ("HKEY_LOCAL_MACHINE\\SOFTWARE\\..." or "HKLM\\..."); false for a name
// without a known root or a refused write.
bool WriteRegistryString(const std::string& keyName, const std::string& name, const std::string& value);
