// Reads a program's resource folder, laid out as docs/RESOURCES.md describes:
// resources/<program>/<TYPE>/<NAME>.<ext>. Each file is one resource of that
// type and name, except STRING (text files whose lines fill string tables)
// and VERSION (the text description of the version block).
#pragma once

#include "platform/win/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TEmbeddedResource {
    TResourceName Type;
    TResourceName Name;
    std::vector<uint8_t> Data;
    // Where it came from, relative to the folder, for the generated comments.
    std::string Source;
};

// The resources in a stable order (by type folder, then by file name).
// Raises Exception naming the file at fault.
std::vector<TEmbeddedResource> ReadResourceFolder(const std::filesystem::path& folder);
