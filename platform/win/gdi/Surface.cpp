/*
 * Stores a surface's pixels in 32-bit words, with each row padded, and converts between stored
 * values and COLORREFs. The formats are monochrome, 4- and 8-bit palettes, 16-bit in 555 or 565
 * layout, and 24- or 32-bit RGB. ValueOf and ColorOf are the two directions every drawing path
 * uses: callers encode a colour once and write values with SetValue. Size checks run before
 * storage is allocated and throw on failure. ConvertSurface rebuilds a surface in another format
 * by decoding and re-encoding each pixel.
 */
#include "platform/win/gdi/Surface.h"

#include "platform/rtl/Exceptions.h"

#include <array>
#include <limits>

namespace detail {

namespace {

constexpr std::array<COLORREF, 16> VgaColours = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),  RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),    RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};

constexpr std::array<COLORREF, 10> StaticColoursLow = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240)};
constexpr std::array<COLORREF, 10> StaticColoursHigh = {
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255), RGB(255, 255, 255)};

// Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones, so 31 becomes 255
// and 0 stays 0.
uint32_t Expand5(uint32_t bits)
{
    return (bits << 3) | (bits >> 2);
}
// The same for 6 bits: 63 becomes 255.
uint32_t Expand6(uint32_t bits)
{
    return (bits << 2) | (bits >> 4);
}

} // namespace

bool TSurfaceFormat::operator==(const TSurfaceFormat& other) const
{
    // Formats are equal when depth, 16-bit layout and palette colours all agree. The reserved byte
    // of each palette entry is ignored.
    if (bitsPerPixel != other.bitsPerPixel || rgb565 != other.rgb565 || colours.size() != other.colours.size())
        return false;
    for (size_t i = 0; i < colours.size(); ++i)
        if (ColorOfQuad(colours[i]) != ColorOfQuad(other.colours[i]))
            return false;
    return true;
}

uint32_t RowStride(int32_t width, int32_t bitsPerPixel)
{
    // Rows are padded to 32 bits: width 10 at 4 bits is 40 bits, which rounds up to 64 bits, or 8
    // bytes. A negative width counts as zero, and a stride too large for 32 bits yields 0.
    const uint64_t bits = uint64_t(width < 0 ? 0 : width) * uint64_t(bitsPerPixel);
    const uint64_t stride = (bits + 31) / 32 * 4;
    return stride > std::numeric_limits<uint32_t>::max() ? 0 : uint32_t(stride);
}

bool SurfaceSizeAllowed(int32_t width, int32_t height)
{
    return width >= 0 && height >= 0 && width <= MaxSurfaceSide && height <= MaxSurfaceSide &&
        int64_t(width) * height <= MaxSurfacePixels;
}

bool SurfaceSizeAllowed(int32_t width, int32_t height, uint64_t dataBytes)
{
    // Also rejects more pixels than the encoded data could describe at MaxPixelsPerEncodedByte
    // pixels per byte.
    return SurfaceSizeAllowed(width, height) &&
        uint64_t(width) * uint64_t(height) <= dataBytes * uint64_t(MaxPixelsPerEncodedByte);
}

TSurface::TSurface(int32_t width, int32_t height, TSurfaceFormat format)
    : FWidth(width), FHeight(height), FStride(RowStride(width, format.bitsPerPixel)), FFormat(std::move(format))
{
    // Throws before any pixel storage is allocated, so no partly built surface is left.
    if (!SurfaceSizeAllowed(width, height))
        throw EOutOfMemory("Out of system resources");
    // Each row takes stride/4 words, and every pixel starts at value 0.
    FWords.assign(size_t(FStride / 4) * size_t(height), 0);
}

uint32_t TSurface::Value(int32_t x, int32_t y) const
{
    const uint8_t* row = Row(y);
    switch (FFormat.bitsPerPixel) {
    // The leftmost pixel sits in the high bits of its byte: at 1 bit, x 0 is bit 7; at 4 bits, an
    // even x takes the high nibble.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    // Multi-byte pixels are stored low byte first.
    case 16: return uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
    case 24: return uint32_t(row[3 * x]) | (uint32_t(row[3 * x + 1]) << 8) | (uint32_t(row[3 * x + 2]) << 16);
    // The top byte is masked off, so 32-bit values hold only RGB.
    default: return FWords[size_t(y) * (FStride / 4) + size_t(x)] & 0x00FFFFFFu;
    }
}

void TSurface::SetValue(int32_t x, int32_t y, uint32_t value)
{
    uint8_t* row = Row(y);
    switch (FFormat.bitsPerPixel) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << shift)) | ((value & 0xF) << shift));
        break;
    }
    case 8: row[x] = uint8_t(value); break;
    case 16:
        row[2 * x] = uint8_t(value);
        row[2 * x + 1] = uint8_t(value >> 8);
        break;
    case 24:
        row[3 * x] = uint8_t(value);
        row[3 * x + 1] = uint8_t(value >> 8);
        row[3 * x + 2] = uint8_t(value >> 16);
        break;
    default: FWords[size_t(y) * (FStride / 4) + size_t(x)] = value & 0x00FFFFFFu; break;
    }
}

uint32_t TSurface::ValueMask() const
{
    switch (FFormat.bitsPerPixel) {
    case 1: return 1;
    case 4: return 0xF;
    case 8: return 0xFF;
    // The 555 layout has 15 significant bits.
    case 16: return FFormat.rgb565 ? 0xFFFF : 0x7FFF;
    default: return 0x00FFFFFF;
    }
}

COLORREF TSurface::ColorOf(uint32_t value) const
{
    // Monochrome maps straight to black and white and does not consult the palette.
    if (FFormat.Monochrome())
        return value ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (FFormat.Indexed())
        return value < FFormat.colours.size() ? ColorOfQuad(FFormat.colours[value]) : RGB(0, 0, 0);
    if (FFormat.bitsPerPixel == 16) {
        if (FFormat.rgb565)
            return RGB(BYTE(Expand5(value >> 11)), BYTE(Expand6((value >> 5) & 0x3F)), BYTE(Expand5(value & 0x1F)));
        return RGB(BYTE(Expand5((value >> 10) & 0x1F)), BYTE(Expand5((value >> 5) & 0x1F)), BYTE(Expand5(value & 0x1F)));
    }
    return RGB(BYTE(value >> 16), BYTE(value >> 8), BYTE(value));
}

uint32_t TSurface::ValueOf(COLORREF color) const
{
    const uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (FFormat.Monochrome())
        return r + g + b >= 384 ? 1 : 0;
    if (FFormat.Indexed())
        return FFormat.colours.empty() ? 0 : NearestColourIndex(FFormat.colours, color);
    if (FFormat.bitsPerPixel == 16) {
        if (FFormat.rgb565)
            return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    }
    return (r << 16) | (g << 8) | b;
}

uint32_t NearestColourIndex(std::span<const RGBQUAD> colours, COLORREF color)
{
    uint32_t best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < colours.size(); ++i) {
        const int64_t dr = int64_t(colours[i].rgbRed) - GetRValue(color);
        const int64_t dg = int64_t(colours[i].rgbGreen) - GetGValue(color);
        const int64_t db = int64_t(colours[i].rgbBlue) - GetBValue(color);
        // Squared RGB distance. Only a strictly smaller distance replaces the best, so ties keep
        // the lower index, and an exact match ends the search.
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint32_t(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

COLORREF ColorOfQuad(const RGBQUAD& quad)
{
    return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

RGBQUAD QuadOfColor(COLORREF color)
{
    // RGBQUAD stores blue first, then green, red and a zero reserved byte.
    return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
}

std::vector<RGBQUAD> StandardColours(int32_t bitsPerPixel)
{
    std::vector<RGBQUAD> colours;
    auto add = [&](COLORREF color) { colours.push_back(QuadOfColor(color)); };
    if (bitsPerPixel == 1) {
        add(RGB(0, 0, 0));
        add(RGB(255, 255, 255));
    } else if (bitsPerPixel == 4) {
        for (COLORREF color : VgaColours)
            add(color);
    } else if (bitsPerPixel == 8) {
        for (COLORREF color : StaticColoursLow)
            add(color);
        // Six levels per channel, from 0 to 255 in steps of 51, give 216 entries. With the 20
        // greys and the two groups of 10, the 8-bit palette has 256 entries. Other depths get no
        // palette.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    add(RGB(BYTE(r * 51), BYTE(g * 51), BYTE(b * 51)));
        for (int grey = 1; grey <= 20; ++grey)
            add(RGB(BYTE(grey * 12), BYTE(grey * 12), BYTE(grey * 12)));
        for (COLORREF color : StaticColoursHigh)
            add(color);
    }
    return colours;
}

bool SameColours(const TSurface& a, const TSurface& b)
{
    // Compares decoded colours, so surfaces in different formats can still match.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.ColorOf(a.Value(x, y)) != b.ColorOf(b.Value(x, y)))
                return false;
    return true;
}

TSurface ConvertSurface(const TSurface& source, const TSurfaceFormat& format)
{
    TSurface result(source.Width(), source.Height(), format);
    // The same format means the same stride, so the raw bits are copied unchanged.
    if (source.Format() == format) {
        std::copy(source.Bits().begin(), source.Bits().end(), result.Bits().begin());
        return result;
    }
    // The encoding of the last colour is cached, so a run of one colour skips repeated ValueOf
    // calls, which on indexed targets are palette searches.
    COLORREF lastColor = CLR_INVALID;
    uint32_t lastValue = 0;
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x) {
            const COLORREF color = source.ColorOf(source.Value(x, y));
            if (color != lastColor) {
                lastColor = color;
                lastValue = result.ValueOf(color);
            }
            result.SetValue(x, y, lastValue);
        }
    return result;
}

} // namespace detail
