/*
 * Draws windows into one off-screen surface per top-level window, kept in a map keyed by handle
 * and rebuilt when the window's size changes. Device contexts from GetDC, GetWindowDC, GetDCEx and
 * BeginPaint are views of that surface. Each view has its origin at the window's client or window
 * corner and is clipped to its area within every ancestor's client area. EndPaint and ReleaseDC
 * report the drawn part to the current display. EndPaint also invalidates the children and higher
 * siblings the painted part overlaps, so they repaint over it. CaptureWindow paints a top-level
 * tree synchronously and copies a window's pixels out of its buffer.
 */
#include "platform/win/user/WindowPaint.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PngWriter.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/Display.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace detail {

namespace {

std::map<HWND, std::shared_ptr<TSurface>>& Buffers()
{
    static std::map<HWND, std::shared_ptr<TSurface>> buffers;
    return buffers;
}

// Drops the buffers of windows that are gone.
void ForgetDestroyedWindows()
{
    auto& buffers = Buffers();
    for (auto it = buffers.begin(); it != buffers.end();)
        it = IsLocalWindow(it->first) ? std::next(it) : buffers.erase(it);
}

POINT ScreenTopLeft(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return POINT{rect.left, rect.top};
}

// A rectangle of a window's client coordinates in its top-level buffer.
RECT ClientInBuffer(HWND hwnd, HWND top, RECT rect)
{
    const POINT client = ClientOrigin(hwnd);
    const POINT buffer = ScreenTopLeft(top);
    // Example: a client origin at screen (110,130) and a top-level corner at (100,100) shift the
    // rectangle by (10,30).
    OffsetRect(&rect, client.x - buffer.x, client.y - buffer.y);
    return rect;
}

RECT ClientBounds(HWND hwnd, HWND top)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return ClientInBuffer(hwnd, top, client);
}

// A window's rectangle in its top-level window's buffer.
RECT WindowInBuffer(HWND hwnd, HWND top)
{
    RECT area;
    GetWindowRect(hwnd, &area);
    const POINT origin = ScreenTopLeft(top);
    OffsetRect(&area, -origin.x, -origin.y);
    return area;
}

// Where a window's drawing may go: its area, within every ancestor's client area.
RECT VisiblePart(HWND hwnd, HWND top, RECT area)
{
    // Walks up to the top-level window, clipping by each parent's client area in turn; a top-level
    // window's area comes back unclipped.
    for (const WindowRecord* window = FindWindowRecord(hwnd); window && window->parent;
         window = FindWindowRecord(window->parent))
        area = Intersection(area, ClientBounds(window->parent, top));
    return area;
}

HDC ClientDC(HWND hwnd, const RECT* limit, bool parentClip = false)
{
    const HWND top = TopLevelOf(hwnd);
    const std::shared_ptr<TSurface> buffer = WindowBuffer(top);
    if (!buffer)
        return 0;
    const RECT client = ClientBounds(hwnd, top);
    const HWND parent = GetParent(hwnd);
    // With parentClip, the clip is the parent's visible client area instead of the window's own,
    // so drawing may spill past the window's edges into the parent. The origin stays at the
    // window's client corner.
    RECT visible = parentClip && parent ? VisiblePart(parent, top, ClientBounds(parent, top))
                                        : VisiblePart(hwnd, top, client);
    if (limit)
        visible = Intersection(visible, ClientInBuffer(hwnd, top, *limit));
    return AddSurfaceDC(buffer, POINT{client.left, client.top}, visible);
}

HDC ScreenDC()
{
    // One screen-sized surface is made on first use and shared by every screen context; drawing
    // into it is not reported to the display here.
    static const auto screen = std::make_shared<TSurface>(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                          DisplayFormat());
    return AddSurfaceDC(screen, POINT{}, RECT{0, 0, screen->Width(), screen->Height()});
}

// Windows of one parent repaint where they overlap a part of its client area.
void InvalidateOverlapping(HWND parent, const std::vector<HWND>& windows, const RECT& part)
{
    for (HWND hwnd : windows) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        RECT overlap = window ? Intersection(part, window->rect) : RECT{};
        // The part and each window's rect are compared in the parent's client coordinates. Mapping
        // the origin from parent to window then gives the shift into the window's client
        // coordinates: for a child at (20,10) with no border, an overlap at (25,15) becomes (5,5).
        if (Empty(overlap) || !IsWindowVisible(hwnd))
            continue;
        POINT offset{0, 0};
        MapWindowPoints(parent, hwnd, &offset, 1);
        OffsetRect(&overlap, offset.x, offset.y);
        InvalidateRect(hwnd, &overlap, TRUE);
    }
}

// What lies over a painted part paints again over it: the children, and the
// siblings above the window, so that what is on top shows (it is what takes
// the mouse).
void InvalidateWindowsOver(HWND hwnd, RECT part)
{
    // First the window's own children, over the whole part in its client coordinates.
    InvalidateOverlapping(hwnd, std::vector<HWND>(ZOrder(hwnd)), part);
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window || !window->parent)
        return;
    const std::vector<HWND>& siblings = ZOrder(window->parent);
    // ZOrder lists the topmost first, so the siblings before hwnd are the ones above it.
    const std::vector<HWND> above(siblings.begin(), std::find(siblings.begin(), siblings.end(), hwnd));
    // The rectangle is mapped as two points, its corners, from the window's client coordinates to
    // the parent's.
    MapWindowPoints(hwnd, window->parent, reinterpret_cast<POINT*>(&part), 2);
    InvalidateOverlapping(window->parent, above, part);
}

void PaintTree(HWND hwnd)
{
    if (!IsWindowVisible(hwnd))
        return;
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    UpdateWindow(hwnd);
    const std::vector<HWND> children = ZOrder(hwnd);
    // Children are painted from the bottom of the z-order up, so the higher ones end on top.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        PaintTree(*child);
}

} // namespace

std::shared_ptr<TSurface> WindowBuffer(HWND topLevel)
{
    RECT rect;
    if (!FindWindowRecord(topLevel) || !GetWindowRect(topLevel, &rect))
        return nullptr;
    ForgetDestroyedWindows();
    std::shared_ptr<TSurface>& buffer = Buffers()[topLevel];
    // A negative extent is clamped to 0, giving an empty buffer.
    const int32_t width = std::max(0, rect.right - rect.left), height = std::max(0, rect.bottom - rect.top);
    // A size change replaces the surface, so the old pixels are lost and the window has to paint
    // again.
    if (!buffer || buffer->Width() != width || buffer->Height() != height)
        buffer = std::make_shared<TSurface>(width, height, DisplayFormat());
    return buffer;
}

void DefaultPaint(HWND hwnd)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
}

LRESULT EraseBackground(HWND hwnd, HDC dc)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    // Without a class background brush it returns 0, which BeginPaint reports as fErase TRUE.
    if (!window || !window->windowClass->background)
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, window->windowClass->background);
    return 1;
}

TSurface CaptureWindow(HWND hwnd)
{
    const HWND top = TopLevelOf(hwnd);
    PaintTree(top);
    const std::shared_ptr<TSurface> buffer = WindowBuffer(top);
    if (!buffer)
        return TSurface(0, 0, DisplayFormat());
    RECT part;
    GetWindowRect(hwnd, &part);
    const POINT origin = ScreenTopLeft(top);
    OffsetRect(&part, -origin.x, -origin.y);
    // The window's area is clipped to the buffer. The copy then goes row by row at 4 bytes per
    // pixel, from the clipped left edge.
    part = Intersection(part, RECT{0, 0, buffer->Width(), buffer->Height()});
    TSurface copy(part.right - part.left, part.bottom - part.top, DisplayFormat());
    for (int32_t y = 0; y < copy.Height(); ++y)
        std::memcpy(copy.Row(y), buffer->Row(part.top + y) + size_t(part.left) * 4, size_t(copy.Width()) * 4);
    return copy;
}

bool SaveWindowPng(HWND hwnd, const std::string& hostPath)
{
    return SavePng(CaptureWindow(hwnd), hostPath);
}

} // namespace detail

using namespace detail;

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // WM_PAINT is sent only when there is an update region and the window is visible; any live
    // window still returns TRUE.
    if (GetUpdateRect(hwnd, nullptr, FALSE) && IsWindowVisible(hwnd))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!paint || !FindWindowRecord(hwnd))
        return 0;
    bool erase = false;
    // The update rectangle becomes rcPaint and also limits the clip of the returned context.
    const RECT part = TakeUpdateRect(hwnd, &erase);
    *paint = PAINTSTRUCT{};
    paint->rcPaint = part;
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    paint->hdc = ClientDC(hwnd, &part);
    if (paint->hdc && erase)
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    DeleteDC(paint->hdc);
    const HWND top = TopLevelOf(hwnd);
    if (TDisplay* display = CurrentDisplay(); display && !Empty(paint->rcPaint))
        display->WindowPainted(top, VisiblePart(hwnd, top, ClientInBuffer(hwnd, top, paint->rcPaint)));
    // This runs after the display is told, so overlapping windows are invalidated for their own
    // later paint.
    InvalidateWindowsOver(hwnd, paint->rcPaint);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    // A zero handle gives a context on the shared screen surface.
    if (!hwnd)
        return ScreenDC();
    return FindWindowRecord(hwnd) ? ClientDC(hwnd, nullptr) : 0;
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return ScreenDC();
    const HWND top = TopLevelOf(hwnd);
    const std::shared_ptr<TSurface> buffer = WindowBuffer(top);
    if (!buffer)
        return 0;
    const RECT area = WindowInBuffer(hwnd, top);
    return AddSurfaceDC(buffer, POINT{area.left, area.top}, VisiblePart(hwnd, top, area));
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD flags)
{
    // DCX_WINDOW or a zero handle gives a whole-window context. Apart from DCX_PARENTCLIP, the
    // other flags and the region argument are not used.
    if (!hwnd || (flags & DCX_WINDOW))
        return GetWindowDC(hwnd);
    return FindWindowRecord(hwnd) ? ClientDC(hwnd, nullptr, flags & DCX_PARENTCLIP) : 0;
}

// What was drawn through a window's context reaches the display when the
// context is released (the window's whole visible area is told).
int32_t ReleaseDC(HWND hwnd, HDC dc)
{
    // If DeleteDC fails, nothing is reported and 0 is returned.
    if (!DeleteDC(dc))
        return 0;
    TDisplay* display = CurrentDisplay();
    if (display && hwnd && FindWindowRecord(hwnd)) {
        const HWND top = TopLevelOf(hwnd);
        const RECT visible = VisiblePart(hwnd, top, WindowInBuffer(hwnd, top));
        if (!Empty(visible))
            display->WindowPainted(top, visible);
    }
    return 1;
}
