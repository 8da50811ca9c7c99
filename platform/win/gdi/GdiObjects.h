// GDI objects: pens, brushes, fonts, bitmaps and palettes in one handle table.
// Handles are never reused. Stock objects exist from the start and survive
// DeleteObject. An object selected into a device context can't be deleted.
// The table belongs to the window thread.
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/Surface.h"
#include "platform/win/kernel/Resources.h"

#include <memory>
#include <vector>

struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
};

HPEN CreatePen(int32_t style, int32_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// The brush keeps a copy of the bitmap's top-left 8 x 8 pixels.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName);
// Bits: rows padded to 16 bits, as the Windows call takes them (may be null).
HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// A bitmap resource (a packed DIB) as a new bitmap; 0 when the module has no
// readable bitmap of that name.
HBITMAP LoadBitmapA(HINSTANCE instance, const TResourceName& name);
HPALETTE CreatePalette(const LOGPALETTE* palette);

HGDIOBJ GetStockObject(int32_t index);
// A stock brush of a system colour. Brush arguments also take a system colour
// index plus one in place of a brush, as in Windows.
HBRUSH GetSysColorBrush(int32_t index);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// BITMAP, LOGPEN, LOGBRUSH, LOGFONTA, or the palette's entry count (WORD).
int32_t GetObjectA(HGDIOBJ object, int32_t size, void* buffer);

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

namespace detail {

struct TPenObject {
    LOGPEN log;
};
struct TBrushObject {
    LOGBRUSH log;
    std::shared_ptr<const TSurface> pattern; // BS_PATTERN: 8 x 8 pixels
};
struct TFontObject {
    LOGFONTA log;
};
struct TBitmapObject {
    std::shared_ptr<TSurface> surface;
    HDC selectedInto = 0;
};
struct TPaletteObject {
    std::vector<PALETTEENTRY> entries;
};

// A fresh GDI handle number (device contexts take theirs from here too).
uint32_t NewGdiHandle();

TPenObject* FindPen(HGDIOBJ handle);
TBrushObject* FindBrush(HGDIOBJ handle);
TFontObject* FindFont(HGDIOBJ handle);
TBitmapObject* FindBitmap(HGDIOBJ handle);
TPaletteObject* FindPalette(HGDIOBJ handle);

// The 1 x 1 monochrome stock bitmap every memory context starts with.
HBITMAP DefaultBitmap();
// A bitmap object over a surface made elsewhere (DIBs, conversions).
HBITMAP AddBitmap(std::shared_ptr<TSurface> surface);
// Counts the selections of an object into device contexts (pens, brushes,
// fonts and palettes; bitmaps record their one device context).
void AddSelection(HGDIOBJ handle);
void RemoveSelection(HGDIOBJ handle);

} // namespace detail
