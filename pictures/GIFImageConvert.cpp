/*
 * Turns a TBitmap into a GIF frame's colour table and one index byte per pixel. ConvertBitmap
 * first reduces high-colour and custom formats to 8 bits and sizes the frame. Device bitmaps then
 * go to ConvertByColor, which builds the frame's colour map one colour at a time through a small
 * cache. All other formats go to ConvertIndexed, which imports the bitmap's own colour table, or a
 * standard one, and copies its pixel values as they are. Both fill the frame row by row and report
 * progress every ProgressRows rows.
 */
#include "pictures/GIFImageConvert.h"

#include "pictures/GIFImageFrame.h"
#include "platform/classes/graphics/Bitmap.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Progress is called on rows 0, 32, 64 and so on, so a 100-row frame reports at rows 0, 32, 64 and
// 96.
constexpr int32_t ProgressRows = 32;

// The latest colours entered and their indices, searched from the last hit
// backwards before the map is.
class TColorCache {
public:
    // Every slot starts as NoColor so an unfilled slot can never match a real pixel.
    explicit TColorCache(TGIFColorMap& Map) : FMap(Map) { FEntries.fill({NoColor, 0}); }

    uint8_t IndexOf(TColor Color)
    {
        for (size_t i = 0; i < FEntries.size(); ++i) {
            // The search walks from the newest entry backwards and wraps: with FLast 2, i = 0
            // gives slot 2 and i = 3 gives slot (2 + 8 - 3) % 8 = 7.
            const size_t slot = (FLast + FEntries.size() - i) % FEntries.size();
            if (FEntries[slot].first == Color)
                return FEntries[slot].second;
        }
        const auto index = static_cast<uint8_t>(FMap.Add(Color));
        // A miss overwrites the slot after FLast, which is the oldest one, because slots are
        // filled as a ring.
        FLast = (FLast + 1) % FEntries.size();
        FEntries[FLast] = {Color, index};
        return index;
    }

private:
    // No pixel has this colour: the top byte of theirs is 0.
    static constexpr auto NoColor = static_cast<TColor>(-1);

    TGIFColorMap& FMap;
    std::array<std::pair<TColor, uint8_t>, 8> FEntries;
    size_t FLast = 0;
};

void ConvertByColor(TGIFSubImage& Frame, TBitmap& Bitmap, const std::function<void(int32_t)>& Progress)
{
    const detail::TSurface& surface = Bitmap.Surface();
    TColorCache cache(Frame.ColorMap());
    for (int32_t y = 0; y < Frame.Height(); ++y) {
        if (y % ProgressRows == 0)
            Progress(y);
        // The multiplication is done in size_t because y times Width can pass the int32 range on
        // large frames.
        uint8_t* out = Frame.Data().data() + static_cast<size_t>(y) * Frame.Width();
        for (int32_t x = 0; x < Frame.Width(); ++x)
            out[x] = cache.IndexOf(static_cast<TColor>(surface.ColorOf(surface.Value(x, y))));
    }
}

void ConvertIndexed(TGIFSubImage& Frame, TBitmap& Bitmap, const std::function<void(int32_t)>& Progress)
{
    const detail::TSurface& surface = Bitmap.Surface();
    std::vector<RGBQUAD> colours = surface.Format().colours;
    // A bitmap with no colour table of its own gets the standard colours for its bit depth.
    if (colours.empty())
        colours = detail::StandardColours(surface.BitsPerPixel());
    Frame.ColorMap().ImportDIBColors(reinterpret_cast<const uint8_t*>(colours.data()),
                                     static_cast<int32_t>(colours.size()));
    for (int32_t y = 0; y < Frame.Height(); ++y) {
        if (y % ProgressRows == 0)
            Progress(y);
        uint8_t* out = Frame.Data().data() + static_cast<size_t>(y) * Frame.Width();
        for (int32_t x = 0; x < Frame.Width(); ++x)
            out[x] = static_cast<uint8_t>(surface.Value(x, y));
    }
}

} // namespace

namespace detail {

void ConvertBitmap(TGIFSubImage& Frame, TBitmap& Bitmap, const std::function<void(int32_t Row)>& Progress)
{
    // Only formats above 8 bits and custom formats are reduced; device and 1-, 4- and 8-bit
    // bitmaps keep their format.
    switch (Bitmap.PixelFormat()) {
    case pf15bit:
    case pf16bit:
    case pf24bit:
    case pf32bit:
    case pfCustom: Bitmap.SetPixelFormat(pf8bit); break;
    default: break;
    }
    // Sizing first gives the frame a buffer of Width times Height bytes for the converters to
    // fill.
    Frame.SetSize(static_cast<uint16_t>(Bitmap.Width()), static_cast<uint16_t>(Bitmap.Height()));
    // A device bitmap has no colour table, so its colours are gathered pixel by pixel.
    if (Bitmap.PixelFormat() == pfDevice)
        ConvertByColor(Frame, Bitmap, Progress);
    else
        ConvertIndexed(Frame, Bitmap, Progress);
}

} // namespace detail
