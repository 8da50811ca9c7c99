// Types the program's own controls share.
#pragma once

#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/PropertyTable.h"

// Where a label puts its text between its top and bottom edges; vaNone lets
// the text run from the top, broken into lines.
enum TVertAlignment { vaNone, vaTop, vaBottom, vaCenter };
const TEnumType& VertAlignmentType();

// The DrawTextA flag of a horizontal alignment.
UINT AlignmentFlag(TAlignment Alignment);
