// Types shared by the installer's units.
#pragma once

#include "platform/classes/PropertyTable.h"

#include <cstdint>

// How an existing target is treated when a file is installed over it.
enum TOverwriteType : uint8_t { owAlways, owNever, owVersion, owDate, owVersionDate };

const TEnumType& OverwriteTypeType();
