// Fonts drawn by FreeType from TrueType files, measured as Windows measures
// TrueType fonts: the em height is -lfHeight (a negative height) or the cell
// height lfHeight spread over the Windows ascent and descent (a positive one);
// ascent and descent are the Windows ascent and descent scaled and rounded up,
// advances are the hinted ones, the average width is the OS/2 average.
#pragma once

#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/FontFaces.h"

namespace detail {

// Nothing when FreeType can't open the file.
std::shared_ptr<TRealizedFont> MakeFreeTypeFont(const TFaceChoice& face, const LOGFONTA& font);

} // namespace detail
