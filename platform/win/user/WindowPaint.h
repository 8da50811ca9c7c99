// Painting windows. Each top-level window has a buffer of its whole size
// (frame and caption included); its children paint into the same buffer,
// each clipped to its own client area and those of its ancestors. BeginPaint
// paints the frame (WM_NCPAINT) and the background (WM_ERASEBKGND) and limits
// drawing to the waiting part; EndPaint tells the display which part of the
// buffer changed and has the children under that part paint again over it.
// Any window can be captured from the buffer, and saved as PNG.
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/Surface.h"

#include <memory>
#include <string>

struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// Sends WM_PAINT at once when a part of the visible window waits.
BOOL UpdateWindow(HWND hwnd);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// The client area (GetDC) or the whole window (GetWindowDC); hwnd 0 gives the
// screen. Released with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);

using HRGN = uint32_t;
constexpr DWORD DCX_WINDOW = 0x0001;
constexpr DWORD DCX_CACHE = 0x0002;
constexpr DWORD DCX_CLIPCHILDREN = 0x0008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x0010;
constexpr DWORD DCX_PARENTCLIP = 0x0020;
// DCX_WINDOW: the whole window; DCX_PARENTCLIP: drawing may cover the
// parent's visible client area, not only the window's own. Regions are not
// used; every context is a cache context.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int32_t ReleaseDC(HWND hwnd, HDC dc);

namespace detail {

// The buffer of a top-level window, at the window's current size (a new,
// blank one after a resize).
std::shared_ptr<TSurface> WindowBuffer(HWND topLevel);
// What the default window procedure does: WM_PAINT paints nothing but
// validates through BeginPaint/EndPaint; WM_ERASEBKGND fills the client area
// with the class brush (1 when there is one).
void DefaultPaint(HWND hwnd);
LRESULT EraseBackground(HWND hwnd, HDC dc);
// Paints whatever waits in the window and its descendants (frames too), then
// copies the window's part of the buffer.
TSurface CaptureWindow(HWND hwnd);
bool SaveWindowPng(HWND hwnd, const std::string& hostPath);

} // namespace detail
