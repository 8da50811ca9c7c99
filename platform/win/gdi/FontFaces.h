// Which font file draws a logical font. Windows' faces map to their
// metric-compatible Liberation faces from Debian's fonts-liberation: Arial
// and MS Sans Serif to Liberation Sans, Times New Roman to Liberation Serif,
// Courier New to Liberation Mono; any other name falls back to Liberation
// Sans. The built-in fixed-advance test font is chosen by its own name (and
// stands in when the Liberation files are missing).
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <string>

namespace detail {

constexpr const char* TestFontName = "Fixed Test";

struct TFaceChoice {
    bool testFont = false;
    std::string file;  // host path of the font file
    bool bold = false; // the file's own style
    bool italic = false;
};

TFaceChoice ChooseFace(const LOGFONTA& font);

} // namespace detail
