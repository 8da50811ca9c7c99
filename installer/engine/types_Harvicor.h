// Types shared by the installer's units.
#pragma once

#include "platform/classes/core/PropertyTable.h"

#include <cstdint>

// How an existing target is treated when a file is installed over it.
enum TOverwriteType : uint8_t { owAlways, owNever, owVersion, owDate, owVersionDate };

const TEnumType& OverwriteTypeType();

// How a file-related object's archive is written: made anew, or added to.
enum TlzhCommand : uint8_t { lzcOverwrite, lzcOnlyAdd };

const TEnumType& LzhCommandType();

// The options of a compress run, passed down the install tree.
using TCompressOptions = uint32_t;
// Every file into its container's archive.
constexpr TCompressOptions coOnlyAdd = 1;
// Files of their container's archive are appended to it; other archives are
// moved into the build folder.
constexpr TCompressOptions coContainerArchives = 2;
// Always passed by the build; the compress run does not test it.
constexpr TCompressOptions coBuild = 4;
constexpr TCompressOptions coForceNetFilesLocal = 8;
constexpr TCompressOptions coForceFilesNet = 16;
// Excluded files and groups are built too and counted in the totals.
constexpr TCompressOptions coIncludeAll = 32;
