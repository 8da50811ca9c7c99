// The system's own libraries that programs load only for their string tables
// ("comdlg32.dll", "shell32.dll"). The machine holds no such files, so
// LoadLibraryA gives a module with these strings alone; LoadStringA reads
// them, FreeLibrary lets them go.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <span>
#include <string>

struct TSystemString {
    UINT Id;
    const char* Text;
};

// The strings of the system library with that file name (a bare name, any
// case); empty for any other name.
std::span<const TSystemString> SystemLibraryStrings(const std::string& FileName);
