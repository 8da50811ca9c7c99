// Reads a program's resource folders, laid out as docs/RESOURCES.md describes:
// resources/<program>/<TYPE>/<NAME>.<ext> (and resources/shared/ alike). Each file is one resource of that
// type and name, except STRING (text files whose lines fill string tables)
// and VERSION (the text description of the version block).
#pragma once

#include "platform/win/kernel/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TEmbeddedResource {
    TResourceName Type;
    TResourceName Name;
    std::vector<uint8_t> Data;
    // The file it came from (the type folder for string tables).
    std::string Source;
};

// The resources of all folders in a stable order (by folder, type folder and
// file name). Raises Exception naming the file at fault, also for a type and
// name that two files give.
std::vector<TEmbeddedResource> ReadResourceFolders(const std::vector<std::filesystem::path>& folders);
