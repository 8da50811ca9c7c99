// Bitmaps to frames: the colour table and index pixels of a TBitmap.
#pragma once

#include <cstdint>
#include <functional>

class TBitmap;
class TGIFSubImage;

namespace detail {

// Fills the frame (already cleared) from Bitmap. Bitmaps of more than 8 bits
// per pixel are reduced to 8 first; device bitmaps give their colours pixel
// by pixel ("Color table overflow" past 256 colours); 1-, 4- and 8-bit ones
// their colour table. Progress is told the row every 32 rows.
void ConvertBitmap(TGIFSubImage& Frame, TBitmap& Bitmap, const std::function<void(int32_t Row)>& Progress);

} // namespace detail
