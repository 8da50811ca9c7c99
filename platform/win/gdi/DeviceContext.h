// Device contexts: where drawing goes (a memory bitmap, or a window's part of
// its top-level window's buffer), the selected objects and the drawing state.
// The display is a 32-bit true-colour device.
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/Surface.h"

#include <memory>

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A bitmap compatible with the context: the display's format for 0 or a
// window context, the format of the bitmap selected into a memory context
// (so a fresh memory context gives monochrome bitmaps).
HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int32_t SetBkMode(HDC dc, int32_t mode);
int32_t GetBkMode(HDC dc);
int32_t SetStretchBltMode(HDC dc, int32_t mode);
int32_t GetStretchBltMode(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous);

// Clipping in logical coordinates; region results as Windows gives them.
constexpr int32_t ERROR = 0;
constexpr int32_t NULLREGION = 1;
constexpr int32_t SIMPLEREGION = 2;
int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t GetClipBox(HDC dc, RECT* rect);
int32_t SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int32_t saved);

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The display is true-colour: nothing to map, 0 entries realized.
UINT RealizePalette(HDC dc);
// LOGPIXELSX/LOGPIXELSY: the machine's pixels per inch.
int32_t GetDeviceCaps(HDC dc, int32_t index);

namespace detail {

struct TDcState {
    HBITMAP bitmap = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int32_t bkMode = OPAQUE;
    int32_t stretchMode = BLACKONWHITE;
    POINT position;
    POINT brushOrigin;
    // The drawable part in surface coordinates: the bitmap, or the window's
    // visible part, narrowed by IntersectClipRect.
    RECT clip;
};

struct TDeviceContext {
    bool memory = true;
    std::shared_ptr<TSurface> surface;
    // Surface position of logical (0, 0).
    POINT origin;
    TDcState state;
    std::vector<TDcState> saved;
};

TDeviceContext* FindDC(HDC dc);
// A context drawing into `surface` (a window's buffer) at `origin`, limited
// to `visible` (surface coordinates). Released with DeleteDC.
HDC AddSurfaceDC(std::shared_ptr<TSurface> surface, POINT origin, RECT visible);
// Sets a point of the state, giving the one it had; FALSE for no context.
BOOL ExchangePoint(HDC dc, POINT TDcState::*member, POINT value, POINT* previous);
// The display's pixel format.
TSurfaceFormat DisplayFormat();

// A surface in a memory context of its own, for the length of a blit.
class TSurfaceDC {
public:
    explicit TSurfaceDC(std::shared_ptr<TSurface> surface);
    ~TSurfaceDC();
    TSurfaceDC(const TSurfaceDC&) = delete;
    TSurfaceDC& operator=(const TSurfaceDC&) = delete;
    HDC Dc() const { return FDc; }

private:
    HBITMAP FBitmap;
    HDC FDc;
    HGDIOBJ FOld;
};

} // namespace detail
