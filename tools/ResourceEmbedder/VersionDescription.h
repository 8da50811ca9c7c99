// The small text that describes a program's version block: one "Key=Value"
// line per string, in the order they are written into the block. FileVersion
// (required) and ProductVersion (FileVersion when absent) are four numbers
// joined by "." and also fill the fixed file information. Empty lines and
// lines starting with ";" are skipped.
#pragma once

#include "platform/win/kernel/VersionTree.h"

#include <string>

// Raises Exception naming the line at fault.
TVersionParts ParseVersionDescription(const std::string& text);
