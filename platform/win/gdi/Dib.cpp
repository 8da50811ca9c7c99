/*
 * Converts between DIB data and surfaces, and builds GetDIBits and SetDIBits on bitmap objects.
 * DibLayout checks a header and its colour table and gives a TDibLayout. DecodeDib uses that
 * layout to fill a top-down surface: uncompressed rows are copied in reverse order, and packed
 * data goes through TRleDecoder. GetDIBits converts the bitmap to the format the caller's header
 * asks for and copies scan lines out; SetDIBits decodes the caller's lines, converts them to the
 * bitmap's own format and copies them in.
 */
#include "platform/win/gdi/Dib.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

namespace detail {

namespace {

// Rejected headers and short or malformed data end here; SetDIBits catches this and returns 0.
[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// With fewer than three masks nothing matches, so BI_BITFIELDS without a mask table is rejected.
bool Masks(std::span<const DWORD> masks, DWORD red, DWORD green, DWORD blue)
{
    return masks.size() >= 3 && masks[0] == red && masks[1] == green && masks[2] == blue;
}

// Expands RLE8 or RLE4 data into a bottom-up surface (rows stored top-down).
class TRleDecoder {
public:
    TRleDecoder(TSurface& surface, std::span<const uint8_t> data, bool fourBits)
        : FSurface(surface), FData(data), FFourBits(fourBits)
    {
    }

    void Run()
    {
        // Decoding stops when the line count reaches the height, at an end-of-bitmap escape, or by
        // throwing when the data runs out.
        while (FLine < FSurface.Height()) {
            const uint8_t count = Next();
            const uint8_t value = Next();
            // An encoded run repeats one value; in RLE4 the high and low nibbles alternate, so
            // count 5 of 0x12 gives 1, 2, 1, 2, 1.
            if (count > 0) {
                for (int32_t i = 0; i < count; ++i)
                    Put(FFourBits ? ((i & 1) ? value & 0xF : value >> 4) : value);
            } else if (value == 0) {
                ++FLine;
                FColumn = 0;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                FColumn += Next();
                FLine += Next();
            } else {
                Absolute(value);
            }
        }
    }

private:
    uint8_t Next()
    {
        if (FPosition >= FData.size())
            Invalid();
        return FData[FPosition++];
    }

    void Absolute(int32_t count)
    {
        // Literal pixels take two per byte in RLE4, and the run is padded to an even byte count,
        // so an RLE4 count of 5 uses 3 bytes and advances 4.
        const int32_t bytes = FFourBits ? (count + 1) / 2 : count;
        for (int32_t i = 0; i < count; ++i) {
            if (FFourBits) {
                // Bytes past the end read as 0 while the pixels are put; the check after the
                // advance then rejects the run.
                const uint8_t byte = FData.size() > FPosition + size_t(i / 2) ? FData[FPosition + size_t(i / 2)] : 0;
                Put((i & 1) ? byte & 0xF : byte >> 4);
            } else {
                Put(FPosition + size_t(i) < FData.size() ? FData[FPosition + size_t(i)] : 0);
            }
        }
        FPosition += size_t(bytes + (bytes & 1));
        if (FPosition > FData.size())
            Invalid();
    }

    void Put(uint32_t value)
    {
        const int32_t row = FSurface.Height() - 1 - FLine;
        if (FColumn < FSurface.Width() && row >= 0)
            FSurface.SetValue(FColumn, row, value);
        ++FColumn;
    }

    TSurface& FSurface;
    std::span<const uint8_t> FData;
    bool FFourBits;
    size_t FPosition = 0;
    int32_t FLine = 0;
    int32_t FColumn = 0;
};

} // namespace

TDibLayout DibLayout(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours, std::span<const DWORD> masks)
{
    TDibLayout layout;
    layout.width = header.biWidth;
    layout.topDown = header.biHeight < 0;
    // A height of INT32_MIN can't be negated, so it becomes -1 and is left to the size check.
    layout.height = layout.topDown ? (header.biHeight == INT32_MIN ? -1 : -header.biHeight) : header.biHeight;
    layout.bitsPerPixel = header.biBitCount;
    layout.compression = header.biCompression;
    if (!SurfaceSizeAllowed(layout.width, layout.height) || header.biPlanes != 1)
        Invalid();
    switch (layout.compression) {
    case BI_RGB:
        if (layout.bitsPerPixel != 1 && layout.bitsPerPixel != 4 && layout.bitsPerPixel != 8 &&
            layout.bitsPerPixel != 16 && layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32)
            Invalid();
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (layout.bitsPerPixel != (layout.compression == BI_RLE8 ? 8 : 4) || layout.topDown)
            Invalid();
        break;
    case BI_BITFIELDS:
        // Three mask layouts are accepted: 16-bit 5-6-5, which sets rgb565, 16-bit 5-5-5 and
        // 32-bit 8-8-8. The last two then decode as plain 16 and 32 bits.
        if (layout.bitsPerPixel == 16 && Masks(masks, 0xF800, 0x07E0, 0x001F))
            layout.rgb565 = true;
        else if (!(layout.bitsPerPixel == 16 && Masks(masks, 0x7C00, 0x03E0, 0x001F)) &&
                 !(layout.bitsPerPixel == 32 && Masks(masks, 0xFF0000, 0xFF00, 0xFF)))
            Invalid();
        break;
    default: Invalid();
    }
    // Paletted formats take biClrUsed entries capped at 2^bits, or all 2^bits when it is 0: at 4
    // bits, biClrUsed 20 keeps 16. A shorter table given by the caller shortens the result.
    if (layout.bitsPerPixel <= 8) {
        const size_t most = size_t(1) << layout.bitsPerPixel;
        const size_t used = header.biClrUsed ? std::min<size_t>(header.biClrUsed, most) : most;
        layout.colours.assign(colours.begin(), colours.begin() + std::min(used, colours.size()));
        for (RGBQUAD& quad : layout.colours)
            quad.rgbReserved = 0;
    }
    return layout;
}

TSurface DecodeDib(const TDibLayout& layout, std::span<const uint8_t> bits)
{
    const bool runLength = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    // Uncompressed bits must cover every padded row; packed data is only passed, with its byte
    // count, to the size check.
    if (runLength ? !SurfaceSizeAllowed(layout.width, layout.height, bits.size()) : bits.size() < layout.ImageSize())
        Invalid();
    TSurface surface(layout.width, layout.height, layout.Format());
    if (runLength) {
        TRleDecoder(surface, bits, layout.compression == BI_RLE4).Run();
        return surface;
    }
    if (surface.Stride() == 0) // an empty image has no rows to copy
        return surface;
    for (int32_t y = 0; y < layout.height; ++y) {
        // The surface is top-down, so for a bottom-up DIB of height 3, row 0 is filled from source
        // row 2.
        const int32_t sourceRow = layout.topDown ? y : layout.height - 1 - y;
        std::memcpy(surface.Row(y), bits.data() + size_t(sourceRow) * surface.Stride(), surface.Stride());
    }
    return surface;
}

std::vector<uint8_t> BottomUpBits(const TSurface& surface)
{
    // Reverses the rows into bottom-up order; an image with no bytes gives an empty vector.
    std::vector<uint8_t> bits(size_t(surface.Stride()) * size_t(surface.Height()));
    if (bits.empty())
        return bits;
    for (int32_t y = 0; y < surface.Height(); ++y)
        std::memcpy(bits.data() + size_t(surface.Height() - 1 - y) * surface.Stride(), surface.Row(y), surface.Stride());
    return bits;
}

} // namespace detail

using namespace detail;

namespace {

// The format GetDIBits gives for a header: the bitmap's own colours when the
// depth matches, else the standard table of that depth.
TSurfaceFormat RequestedFormat(const BITMAPINFOHEADER& header, const TSurface& surface)
{
    const int32_t bits = header.biBitCount;
    // A paletted request at the bitmap's own depth keeps the bitmap's colour table, so the values
    // copy unchanged. A monochrome bitmap or a different depth gets the standard table, and depths
    // above 8 bits get no table.
    if (bits == surface.BitsPerPixel() && bits <= 8 && !surface.Monochrome())
        return surface.Format();
    return TSurfaceFormat{bits, false, bits <= 8 ? StandardColours(bits) : std::vector<RGBQUAD>{}};
}

void DescribeSurface(BITMAPINFO& info, const TSurface& surface)
{
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = surface.Width();
    header.biHeight = surface.Height();
    header.biPlanes = 1;
    header.biBitCount = WORD(surface.BitsPerPixel());
    header.biCompression = BI_RGB;
    header.biSizeImage = surface.Stride() * uint32_t(surface.Height());
}

} // namespace

int32_t GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    const TBitmapObject* object = FindBitmap(bitmap);
    if (!FindDC(dc) || !object || !info || usage != DIB_RGB_COLORS)
        return 0;
    const TSurface& surface = *object->surface;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // A biBitCount of 0 asks for the bitmap's own depth; it is written back first because
    // RequestedFormat reads it from the header.
    const WORD depth = header.biBitCount ? header.biBitCount : WORD(surface.BitsPerPixel());
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return 0;
    const bool topDown = header.biHeight < 0;
    header.biBitCount = depth;
    const TSurfaceFormat format = RequestedFormat(header, surface);
    const TSurface converted = ConvertSurface(surface, format);
    // A 1-bit format without its own table still reports the standard two colours; formats above 8
    // bits copy no table.
    const std::vector<RGBQUAD>& colours = format.bitsPerPixel == 1 && format.colours.empty() ? StandardColours(1)
                                                                                             : format.colours;
    std::copy(colours.begin(), colours.end(), info->bmiColors);
    // The caller's width is saved before DescribeSurface overwrites it; lines are copied only when
    // it matches the bitmap.
    const LONG wantedWidth = header.biWidth;
    DescribeSurface(*info, converted);
    // The height keeps the sign the caller gave, so the header describes the orientation of the
    // lines copied below.
    header.biHeight = topDown ? -surface.Height() : surface.Height();
    header.biClrUsed = 0;
    if (!bits)
        return surface.Height();
    if (wantedWidth != surface.Width() || start >= UINT(surface.Height()))
        return 0;
    const UINT count = std::min<UINT>(lines, UINT(surface.Height()) - start);
    for (UINT line = 0; line < count && converted.Stride() > 0; ++line) {
        const UINT scan = start + line;
        // A bottom-up DIB counts scan lines from the bottom, so scan 0 is the surface's last row.
        const int32_t row = topDown ? int32_t(scan) : surface.Height() - 1 - int32_t(scan);
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(line) * converted.Stride(), converted.Row(row),
                    converted.Stride());
    }
    return int32_t(count);
}

int32_t SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    const TBitmapObject* object = FindBitmap(bitmap);
    if (!object || !info || !bits || usage != DIB_RGB_COLORS)
        return 0;
    TSurface& surface = *object->surface;
    try {
        // The header is copied so the caller's own header stays unchanged when its height is
        // replaced.
        BITMAPINFOHEADER header = info->bmiHeader;
        if (header.biWidth != surface.Width() || start >= UINT(surface.Height()))
            return 0;
        const bool topDown = header.biHeight < 0;
        const UINT count = std::min<UINT>(lines, UINT(surface.Height()) - start);
        // The incoming DIB holds only `count` lines, so the layout is built for that many lines
        // with the same orientation sign.
        header.biHeight = topDown ? -LONG(count) : LONG(count);
        DWORD masks[3];
        // The first three DWORDs after the header are taken as masks; DibLayout uses them only for
        // BI_BITFIELDS.
        std::memcpy(masks, info->bmiColors, sizeof(masks));
        const TDibLayout layout = DibLayout(header, info->bmiColors, masks);
        const size_t size = layout.compression == BI_RGB || layout.compression == BI_BITFIELDS ? layout.ImageSize()
                                                                                               : header.biSizeImage;
        const TSurface decoded = ConvertSurface(
            DecodeDib(layout, std::span<const uint8_t>(static_cast<const uint8_t*>(bits), size)), surface.Format());
        for (UINT line = 0; line < count && surface.Stride() > 0; ++line) {
            const UINT scan = start + line;
            const int32_t row = topDown ? int32_t(scan) : surface.Height() - 1 - int32_t(scan);
            const int32_t from = topDown ? int32_t(line) : int32_t(count) - 1 - int32_t(line);
            std::memcpy(surface.Row(row), decoded.Row(from), surface.Stride());
        }
        return int32_t(count);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
}
