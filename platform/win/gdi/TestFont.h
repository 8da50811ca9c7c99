// The built-in fixed-advance test font, so that text geometry in tests is
// exact: a font of cell height h (|lfHeight|, 16 when 0) has ascent h - h/4,
// descent h/4, no leading, every character advancing h/2 (at least 1), the
// underline on the first row below the baseline; each
// visible character is a solid block of advance - 1 columns from the row
// below the cell's top down to the baseline, space and controls are blank.
#pragma once

#include "platform/win/gdi/FontEngine.h"

namespace detail {

std::shared_ptr<TRealizedFont> MakeTestFont(const LOGFONTA& font);

} // namespace detail
