// Icon files: a directory of images, each a packed DIB of twice the image's
// height (the colour image, then its one-bit AND mask: 1 where the screen
// shows through). Images stored as PNG are not read.
#pragma once

#include "platform/win/gdi/Surface.h"

#include <span>
#include <vector>

namespace detail {

struct TIconImage {
    TSurface colour;
    TSurface mask; // monochrome, 1 = transparent
};

// Every image of the file; throws EInvalidGraphic "Icon image is not valid"
// for anything it can't read (sizes are checked before allocating).
std::vector<TIconImage> ReadIconFile(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteIconFile(const TIconImage& image);
// One image: a packed DIB of twice its height, as in icon and cursor files.
TIconImage ReadIconImage(std::span<const uint8_t> dib);
// The image nearest 32 x 32, the deepest of equals.
const TIconImage& PreferredIconImage(const std::vector<TIconImage>& images);

} // namespace detail
