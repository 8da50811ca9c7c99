/*
 * Names the vertical alignments and maps horizontal ones to DrawTextA flags.
 */
#include "controls/RHCtlDef.h"

#include "platform/win/gdi/DrawText.h"

const TEnumType& VertAlignmentType()
{
    static const TEnumType Type("TVertAlignment", {"vaNone", "vaTop", "vaBottom", "vaCenter"});
    return Type;
}

UINT AlignmentFlag(TAlignment Alignment)
{
    // Indexed by TAlignment's value, so the order must match it.
    static constexpr UINT Flags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return Flags[Alignment];
}
