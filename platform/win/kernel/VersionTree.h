// Builds the tree of a version block from its parts, the way a resource
// compiler lays it out: the fixed file information, one string table and the
// translation that names it.
#pragma once

#include "platform/win/kernel/VersionBlock.h"
#include "platform/win/kernel/VersionInfo.h"

#include <string>
#include <utility>
#include <vector>

struct TVersionParts {
    VS_FIXEDFILEINFO Fixed;
    WORD Language = 0x0409;
    WORD CodePage = 1252;
    // Key and value, in the order they are written.
    std::vector<std::pair<std::string, std::string>> Strings;
};

// The fixed information's signature and structure version are filled in.
TVersionNode VersionTreeOf(const TVersionParts& parts);
