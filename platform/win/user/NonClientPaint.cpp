/*
 * Paints a window's non-client area into its window DC, working inward from the outer edge of one
 * rectangle. PaintNonClient starts from the window rectangle in window coordinates. DrawFrame,
 * DrawCaption and the menu-bar fill each draw their band and then move the rectangle's edges
 * inward, so each later step works on what the earlier ones left. Client edges are drawn last,
 * inside what remains. The caption is laid out from right to left: DrawCaptionButtons reports
 * where the buttons begin, and the title, after the optional icon, must end before that point.
 */
#include "platform/win/user/NonClientPaint.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Icons.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"
#include "platform/win/user/WindowTable.h"

namespace detail {

namespace {

// The styles and activation state that every drawing step reads, built once per paint from the
// window record.
struct TFrameStyle {
    DWORD style = 0;
    DWORD exStyle = 0;
    bool active = false;
};

// Draws the frame ring by ring from the outside and moves `r` inside it.
void DrawFrame(HDC dc, RECT& r, const TFrameStyle& frame)
{
    // Thickness 1 draws one window-frame line. A larger thickness draws a raised two-pixel edge
    // and then one ring per extra pixel: thickness 4 draws the edge plus rings 2 and 3, shrinking
    // r by 4 in all. Zero draws nothing and leaves r unchanged.
    const int32_t thickness = FrameThickness(frame.style, frame.exStyle);
    if (thickness == 1) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    } else if (thickness > 1) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // Only sizing frames take the activation colours; the middle rings of other frames use the
        // face colour.
        const int32_t border = (frame.style & WS_THICKFRAME)
            ? (frame.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
            : COLOR_3DFACE;
        for (int32_t ring = 2; ring < thickness; ++ring) {
            FrameRect(dc, &r, GetSysColorBrush(border));
            InflateRect(&r, -1, -1);
        }
    }
}

// r is a copy, so the sunken client edge shrinks only this copy. When both styles are set, the
// static edge is therefore drawn just inside the client edge.
void DrawClientEdges(HDC dc, RECT r, const TFrameStyle& frame)
{
    if (frame.exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (frame.exStyle & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

// The caption buttons from the right; returns where the title must end.
int32_t DrawCaptionButtons(HDC dc, HWND hwnd, const RECT& bar, const TFrameStyle& frame)
{
    // Without a system menu no buttons are drawn, and the title may run to the bar's right end.
    if (!(frame.style & WS_SYSMENU))
        return bar.right;
    const bool tool = frame.exStyle & WS_EX_TOOLWINDOW;
    // Buttons are two pixels narrower than the metric and sit two pixels in from the bar's top,
    // bottom and right. A bar 17 pixels high gives buttons 13 high.
    const int32_t width = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    const int32_t height = (bar.bottom - bar.top) - 4;
    RECT button{bar.right - 2 - width, bar.top + 2, bar.right - 2, bar.top + 2 + height};
    DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    int32_t left = button.left;
    const bool minBox = frame.style & WS_MINIMIZEBOX, maxBox = frame.style & WS_MAXIMIZEBOX;
    // Tool windows get only the close button. Any other window with either box shows both, the
    // missing one greyed; maximize sits two pixels left of close and minimize directly against
    // maximize. The help button appears only when neither box is requested.
    if (!tool && (minBox || maxBox)) {
        OffsetRect(&button, -(width + 2), 0);
        DrawFrameControl(dc, &button, DFC_CAPTION,
                         (IsZoomed(hwnd) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) | (maxBox ? 0 : DFCS_INACTIVE));
        OffsetRect(&button, -width, 0);
        DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONMIN | (minBox ? 0 : DFCS_INACTIVE));
        left = button.left;
    } else if (!tool && (frame.exStyle & WS_EX_CONTEXTHELP)) {
        OffsetRect(&button, -(width + 2), 0);
        DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONHELP);
        left = button.left;
    }
    // The left edge of the leftmost button drawn; the caller leaves two further pixels before it.
    return left;
}

// The title and icon come from the window itself, as Windows 95 drew them:
// painting the caption sends the window no messages.
void DrawTitle(HDC dc, const WindowRecord& window, RECT area, const TFrameStyle& frame)
{
    const std::string& title = window.text;
    const bool tool = frame.exStyle & WS_EX_TOOLWINDOW;
    // A bold font of character height 9 or 11, created and deleted on each paint. The old font is
    // selected back first, so the DC never holds the deleted font.
    const HFONT font = CreateFontA(tool ? -9 : -11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    const HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(frame.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // Single line, vertically centred, cut with an ellipsis when too long, and with & shown as
    // itself rather than as an underline mark.
    DrawTextA(dc, title.c_str(), int32_t(title.size()), &area,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Windows with a system menu show their small icon before the title, but
// tool windows and dialog frames don't.
bool ShowsCaptionIcon(const TFrameStyle& frame)
{
    return (frame.style & WS_SYSMENU) && !(frame.exStyle & (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME));
}

// The window's small icon, else its big one, else its class's, else the
// stock application icon.
HICON CaptionIcon(const WindowRecord& window)
{
    for (const HICON icon :
         {window.icons[ICON_SMALL], window.icons[ICON_BIG], window.windowClass->smallIcon, window.windowClass->icon})
        if (icon)
            return icon;
    return LoadIconA(0, IDI_APPLICATION);
}

void DrawCaptionIcon(HDC dc, const WindowRecord& window, const RECT& bar)
{
    const int32_t width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
    // Centred vertically two pixels from the bar's left, always at small-icon size, so a big icon
    // chosen as fallback is scaled down.
    const int32_t top = bar.top + (bar.bottom - bar.top - height) / 2;
    DrawIconEx(dc, bar.left + 2, top, CaptionIcon(window), width, height, 0, 0, DI_NORMAL);
}

void DrawCaption(HDC dc, HWND hwnd, const WindowRecord& window, RECT& r, const TFrameStyle& frame)
{
    const bool tool = frame.exStyle & WS_EX_TOOLWINDOW;
    const int32_t height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The bar stops one pixel short of the caption height, and that last row is filled with the
    // face colour as a separator below the caption.
    const RECT bar{r.left, r.top, r.right, r.top + height - 1};
    FillRect(dc, &bar, GetSysColorBrush(frame.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    const RECT line{r.left, bar.bottom, r.right, bar.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
    // Buttons are drawn first because the title's right end depends on how many were drawn.
    const int32_t titleEnd = DrawCaptionButtons(dc, hwnd, bar, frame);
    int32_t titleStart = bar.left + 2;
    if (ShowsCaptionIcon(frame)) {
        DrawCaptionIcon(dc, window, bar);
        titleStart += GetSystemMetrics(SM_CXSMICON) + 2;
    }
    DrawTitle(dc, window, RECT{titleStart, bar.top, titleEnd - 2, bar.bottom}, frame);
    // r moves down by the full caption height, separator row included.
    r.top += height;
}

} // namespace

// A child window paints as active when its top-level ancestor is the active window.
void PaintNonClient(HWND hwnd)
{
    PaintNonClient(hwnd, GetActiveWindow() == TopLevelOf(hwnd));
}

void PaintNonClient(HWND hwnd, bool active)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    const TFrameStyle frame{window->style, window->exStyle, active};
    // The window DC's origin is the window's top-left corner, so the screen rectangle is shifted
    // to start at 0,0.
    const HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    RECT r;
    GetWindowRect(hwnd, &r);
    OffsetRect(&r, -r.left, -r.top);
    DrawFrame(dc, r, frame);
    // WS_CAPTION combines the border and dialog-frame bits, and a caption is drawn only when both
    // are set.
    if ((frame.style & WS_CAPTION) == WS_CAPTION)
        DrawCaption(dc, hwnd, *window, r, frame);
    // Here only the menu bar's background is filled, and the client edges go below it.
    if (window->menu) {
        const RECT bar{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYMENU)};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
        r.top = bar.bottom;
    }
    DrawClientEdges(dc, r, frame);
    ReleaseDC(hwnd, dc);
}

} // namespace detail
