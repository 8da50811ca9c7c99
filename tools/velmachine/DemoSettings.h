// The conversion settings of the demo machine: what the project's plug-in
// files for velrip and lame hold, written to "Velmorin.ini" so that Record
// with "CD -> .MP3" runs on the demo disc.
#pragma once

#include <filesystem>
#include <string>

extern const char* const kVelripPlugIn;
extern const char* const kLamePlugIn;

// Writes the plug-in's target section (its TYPE key) of "Velmorin.ini" from
// the plug-in's last section: App := program (a Windows path), then every
// other key but TYPE, the RegKeyN and DirN keys. Throws Exception for a
// plug-in text without a TYPE.
void WritePlugInSettings(const std::string& PlugInText, const std::string& Program);

// velrip beside this program (or in the build tree's folder of it), lame in
// the plug-in's folder; writes both sections.
void WriteDemoConversionSettings(const std::filesystem::path& OwnProgram);
