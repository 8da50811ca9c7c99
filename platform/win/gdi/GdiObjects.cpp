/*
 * A process-wide table maps numeric handles to a variant of pen, brush, font, bitmap and palette
 * objects, each entry with a selection count and a stock flag. The Create functions check their
 * input, build an object and Add it; on bad input they return 0 after Failed sets
 * ERROR_INVALID_PARAMETER. Stock objects and system colour brushes are flagged so DeleteObject
 * reports success without erasing them. Objects counted as selected through AddSelection, and
 * bitmaps whose selectedInto is set, refuse deletion. The typed Find functions, GetObjectA and
 * GetObjectType read entries back by their variant alternative.
 */
#include "platform/win/gdi/GdiObjects.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/BmpFile.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <variant>

namespace detail {

namespace {

using TObject = std::variant<TPenObject, TBrushObject, TFontObject, TBitmapObject, TPaletteObject>;

// `selections` is raised and lowered by AddSelection and RemoveSelection, and DeleteObject refuses
// while it is above zero. `stock` makes DeleteObject a no-op that still returns TRUE.
struct TEntry {
    TObject object;
    int32_t selections = 0;
    bool stock = false;
};

// One slot for each stock index from 0 through DEFAULT_PALETTE; indexes the constructor does not
// fill stay 0.
constexpr int32_t StockCount = DEFAULT_PALETTE + 1;

LOGFONTA StockFont(const char* face, LONG height, LONG weight)
{
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

TPaletteObject DefaultPalette()
{
    // Keeps the entries at indexes below 10 and from 246 on, leaving out the middle of the 8-bit
    // standard colours.
    const std::vector<RGBQUAD> colours = StandardColours(8);
    TPaletteObject palette;
    for (size_t i = 0; i < colours.size(); ++i)
        if (i < 10 || i >= 246)
            palette.entries.push_back(PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0});
    return palette;
}

class TObjectTable {
public:
    // Stock objects are added first, so they take the lowest handles of the range. Zero-filling
    // FStock makes Stock return 0 for any index with no stock object.
    TObjectTable()
    {
        FStock.fill(0);
        auto brush = [](COLORREF color, UINT style = BS_SOLID) { return TBrushObject{LOGBRUSH{style, color, 0}, {}}; };
        // A pen's width lives in the x of lopnWidth, so stock pens are one pixel wide.
        auto pen = [](COLORREF color, UINT style = PS_SOLID) { return TPenObject{LOGPEN{style, POINT{1, 0}, color}}; };
        AddStock(WHITE_BRUSH, brush(RGB(255, 255, 255)));
        AddStock(LTGRAY_BRUSH, brush(RGB(192, 192, 192)));
        AddStock(GRAY_BRUSH, brush(RGB(128, 128, 128)));
        AddStock(DKGRAY_BRUSH, brush(RGB(64, 64, 64)));
        AddStock(BLACK_BRUSH, brush(RGB(0, 0, 0)));
        AddStock(NULL_BRUSH, brush(0, BS_NULL));
        AddStock(WHITE_PEN, pen(RGB(255, 255, 255)));
        AddStock(BLACK_PEN, pen(RGB(0, 0, 0)));
        AddStock(NULL_PEN, pen(0, PS_NULL));
        AddStock(ANSI_VAR_FONT, TFontObject{StockFont("MS Sans Serif", 13, 400)});
        AddStock(SYSTEM_FONT, TFontObject{StockFont("System", 16, 700)});
        AddStock(DEFAULT_PALETTE, DefaultPalette());
        // The default bitmap is 1x1 at one bit per pixel and flagged stock, so DeleteObject never
        // erases it.
        FDefaultBitmap = Add(TBitmapObject{std::make_shared<TSurface>(1, 1, TSurfaceFormat{1, false, {}}), 0});
        Find(FDefaultBitmap)->stock = true;
    }

    HBITMAP DefaultBitmap() const { return FDefaultBitmap; }

    // Handles only count up and are never reused, so a deleted object's handle can't come back as
    // another object.
    uint32_t NewHandle() { return FNext++; }

    HGDIOBJ Add(TObject object)
    {
        const HGDIOBJ handle = NewHandle();
        FEntries.emplace(handle, TEntry{std::move(object)});
        return handle;
    }

    // The pointer stays valid across later insertions, since unordered_map keeps element addresses
    // stable on rehash, and is lost only when that handle is erased.
    TEntry* Find(HGDIOBJ handle)
    {
        auto it = FEntries.find(handle);
        return it == FEntries.end() ? nullptr : &it->second;
    }

    // Negative or too-large indexes give 0 rather than reading outside FStock.
    HGDIOBJ Stock(int32_t index) const { return index >= 0 && index < StockCount ? FStock[size_t(index)] : 0; }

    void Erase(HGDIOBJ handle) { FEntries.erase(handle); }

private:
    void AddStock(int32_t index, TObject object)
    {
        const HGDIOBJ handle = Add(std::move(object));
        Find(handle)->stock = true;
        FStock[size_t(index)] = handle;
    }

    // GDI handles live in their own range, apart from window handles.
    uint32_t FNext = 0x00010000;
    std::unordered_map<uint32_t, TEntry> FEntries;
    std::array<HGDIOBJ, StockCount> FStock;
    HBITMAP FDefaultBitmap = 0;
};

// Built on first use, so every stock object exists before any lookup is answered.
TObjectTable& Table()
{
    static TObjectTable table;
    return table;
}

template <typename T>
T* FindAs(HGDIOBJ handle)
{
    // Null both for an unknown handle and for a handle of a different object type, e.g. a pen
    // handle passed to FindBrush.
    TEntry* entry = Table().Find(handle);
    return entry ? std::get_if<T>(&entry->object) : nullptr;
}

HGDIOBJ Failed()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

} // namespace

uint32_t NewGdiHandle()
{
    return Table().NewHandle();
}

TPenObject* FindPen(HGDIOBJ handle)
{
    return FindAs<TPenObject>(handle);
}
TBrushObject* FindBrush(HGDIOBJ handle)
{
    // Handles 1 to COLOR_INFOBK+1 stand for a system colour index plus one, so handle 16 finds the
    // brush of system colour 15. Table handles start at 0x00010000 and so never fall in this
    // range.
    if (handle >= 1 && handle <= COLOR_INFOBK + 1)
        handle = GetSysColorBrush(int32_t(handle) - 1);
    return FindAs<TBrushObject>(handle);
}
TFontObject* FindFont(HGDIOBJ handle)
{
    return FindAs<TFontObject>(handle);
}
TBitmapObject* FindBitmap(HGDIOBJ handle)
{
    return FindAs<TBitmapObject>(handle);
}
TPaletteObject* FindPalette(HGDIOBJ handle)
{
    return FindAs<TPaletteObject>(handle);
}

HBITMAP DefaultBitmap()
{
    return Table().DefaultBitmap();
}

HBITMAP AddBitmap(std::shared_ptr<TSurface> surface)
{
    return Table().Add(TBitmapObject{std::move(surface), 0});
}

void AddSelection(HGDIOBJ handle)
{
    // Unknown handles are ignored, so selection counts exist only for objects in the table.
    if (TEntry* entry = Table().Find(handle))
        ++entry->selections;
}

void RemoveSelection(HGDIOBJ handle)
{
    if (TEntry* entry = Table().Find(handle))
        --entry->selections;
}

} // namespace detail

using namespace detail;

HPEN CreatePen(int32_t style, int32_t width, COLORREF color)
{
    LOGPEN pen{UINT(style), POINT{width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    // Styles above PS_INSIDEFRAME are refused.
    if (!pen || pen->lopnStyle > PS_INSIDEFRAME)
        return Failed();
    return Table().Add(TPenObject{*pen});
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return Failed();
    // For BS_PATTERN, lbHatch carries the bitmap handle.
    if (brush->lbStyle == BS_PATTERN)
        return CreatePatternBrush(brush->lbHatch);
    // Hatched and other styles are refused; only solid, null and pattern brushes exist here.
    if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)
        return Failed();
    return Table().Add(TBrushObject{*brush, {}});
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const TBitmapObject* source = FindBitmap(bitmap);
    if (!source)
        return Failed();
    const TSurface& from = *source->surface;
    // The brush takes its own 8x8 surface, copied pixel by pixel from the source's top-left
    // corner. Pixels outside a smaller source keep the new surface's starting value. The LOGBRUSH
    // still names the bitmap so GetObjectA can report it.
    auto pattern = std::make_shared<TSurface>(8, 8, from.Format());
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            if (from.Contains(x, y))
                pattern->SetValue(x, y, from.Value(x, y));
    return Table().Add(TBrushObject{LOGBRUSH{BS_PATTERN, 0, bitmap}, std::move(pattern)});
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font)
        return Failed();
    TFontObject object{*font};
    // Forces a terminator, so a full 32-byte name is cut to 31 characters.
    object.log.lfFaceName[LF_FACESIZE - 1] = 0;
    return Table().Add(std::move(object));
}

HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName)
{
    // The trailing {} zeroes lfFaceName, so a null faceName leaves an empty name and a copied one
    // stays terminated.
    LOGFONTA font{height,
                  width,
                  escapement,
                  orientation,
                  weight,
                  BYTE(italic),
                  BYTE(underline),
                  BYTE(strikeOut),
                  BYTE(charSet),
                  BYTE(outPrecision),
                  BYTE(clipPrecision),
                  BYTE(quality),
                  BYTE(pitchAndFamily),
                  {}};
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Planes and bits multiply: 1 plane of 8 bits and 3 planes of 8 bits are accepted as depths 8
    // and 24, and 3 planes of 1 bit (depth 3) are refused.
    const UINT depth = planes * bitsPerPixel;
    if (width <= 0 || height <= 0 || !SurfaceSizeAllowed(width, height) ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return Failed();
    TSurfaceFormat format{int32_t(depth), false, depth == 1 ? std::vector<RGBQUAD>{} : StandardColours(int32_t(depth))};
    auto surface = std::make_shared<TSurface>(width, height, std::move(format));
    if (bits) {
        // Source rows are padded to 16-bit words while only the bytes holding pixels are copied.
        // Width 3 at depth 24 gives rowBytes 9 and stride 10; width 10 at depth 1 gives 2 and 2.
        const size_t sourceStride = (size_t(width) * depth + 15) / 16 * 2;
        const size_t rowBytes = (size_t(width) * depth + 7) / 8;
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(surface->Row(y), static_cast<const uint8_t*>(bits) + size_t(y) * sourceStride, rowBytes);
    }
    return AddBitmap(std::move(surface));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return Failed();
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP LoadBitmapA(HINSTANCE instance, const TResourceName& name)
{
    const HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    const HGLOBAL data = resource ? LoadResource(instance, resource) : 0;
    // A missing resource returns 0 here without setting a last error.
    if (!data)
        return 0;
    try {
        const std::span<const uint8_t> dib(static_cast<const uint8_t*>(LockResource(data)),
                                           SizeofResource(instance, resource));
        // ReadPackedDib signals a malformed bitmap by throwing EInvalidGraphic, which becomes
        // ERROR_INVALID_DATA.
        return AddBitmap(std::make_shared<TSurface>(ReadPackedDib(dib)));
    } catch (const EInvalidGraphic&) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // Only palettes of 1 to 256 entries are made.
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256)
        return Failed();
    TPaletteObject object;
    object.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return Table().Add(std::move(object));
}

HGDIOBJ GetStockObject(int32_t index)
{
    return Table().Stock(index);
}

HBRUSH GetSysColorBrush(int32_t index)
{
    // One brush per system colour index, created on first request with the colour at that moment
    // and reused after that.
    static std::array<HBRUSH, COLOR_INFOBK + 1> brushes{};
    if (index < 0 || index > COLOR_INFOBK)
        return 0;
    HBRUSH& brush = brushes[size_t(index)];
    if (!brush) {
        brush = CreateSolidBrush(GetSysColor(index));
        // Flagged stock so DeleteObject on a system colour brush leaves the cached handle usable.
        Table().Find(brush)->stock = true;
    }
    return brush;
}

BOOL DeleteObject(HGDIOBJ object)
{
    TEntry* entry = Table().Find(object);
    if (!entry)
        return FALSE;
    // Stock objects report success without being erased.
    if (entry->stock)
        return TRUE;
    const auto* bitmap = std::get_if<TBitmapObject>(&entry->object);
    if (entry->selections > 0 || (bitmap && bitmap->selectedInto))
        return FALSE;
    Table().Erase(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    TEntry* entry = Table().Find(object);
    if (!entry)
        return 0;
    static constexpr std::array<DWORD, 5> types = {OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL};
    // The array follows the order of TObject's alternatives, which index() relies on.
    return types[entry->object.index()];
}

namespace {

template <typename T>
int32_t CopyOut(const T& value, int32_t size, void* buffer)
{
    // A null buffer asks for the size the full value needs.
    if (!buffer)
        return int32_t(sizeof(T));
    // A short buffer gets the leading bytes only, e.g. 4 bytes of a LOGPEN; a size of 0 or less
    // copies nothing and returns 0.
    const int32_t count = std::min<int32_t>(size, int32_t(sizeof(T)));
    if (count <= 0)
        return 0;
    std::memcpy(buffer, &value, size_t(count));
    return count;
}

} // namespace

int32_t GetObjectA(HGDIOBJ object, int32_t size, void* buffer)
{
    TEntry* entry = Table().Find(object);
    if (!entry)
        return 0;
    if (const auto* pen = std::get_if<TPenObject>(&entry->object))
        return CopyOut(pen->log, size, buffer);
    if (const auto* brush = std::get_if<TBrushObject>(&entry->object))
        return CopyOut(brush->log, size, buffer);
    if (const auto* font = std::get_if<TFontObject>(&entry->object))
        return CopyOut(font->log, size, buffer);
    if (const auto* palette = std::get_if<TPaletteObject>(&entry->object))
        return CopyOut(WORD(palette->entries.size()), size, buffer);
    // After the four checks above only a bitmap remains, so std::get cannot fail here.
    const TSurface& surface = *std::get<TBitmapObject>(entry->object).surface;
    BITMAP info;
    info.bmWidth = surface.Width();
    info.bmHeight = surface.Height();
    info.bmWidthBytes = LONG(surface.Stride());
    info.bmBitsPixel = WORD(surface.BitsPerPixel());
    return CopyOut(info, size, buffer);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    const TPaletteObject* object = FindPalette(palette);
    if (!object)
        return 0;
    // A null array asks for the palette's entry count.
    if (!entries)
        return UINT(object->entries.size());
    if (start >= object->entries.size())
        return 0;
    // Copies at most to the end: 20 entries with start 15 and count 10 copy 5.
    const UINT copied = std::min<UINT>(count, UINT(object->entries.size()) - start);
    std::copy_n(object->entries.begin() + start, copied, entries);
    return copied;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    TPaletteObject* object = FindPalette(palette);
    // Writes stop at the palette's end; a start past it copies nothing.
    if (!object || !entries || start >= object->entries.size())
        return 0;
    const UINT copied = std::min<UINT>(count, UINT(object->entries.size()) - start);
    std::copy_n(entries, copied, object->entries.begin() + start);
    return copied;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    const TPaletteObject* object = FindPalette(palette);
    if (!object)
        return CLR_INVALID;
    std::vector<RGBQUAD> colours;
    for (const PALETTEENTRY& entry : object->entries)
        colours.push_back(RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0});
    return NearestColourIndex(colours, color);
}
