// Placements in test failures as "(left, top) width x height".
#pragma once

#include "cdcommon/VelmorinSettings.h"

#include <ostream>

inline void PrintTo(const TPlacement& P, std::ostream* Out)
{
    *Out << "(" << P.Left << ", " << P.Top << ") " << P.Width << " x " << P.Height;
}
