/*
 * Works out how far a window's outer rectangle lies from its client area, from its styles and the
 * system metrics. Frame and edge give equal insets on all four sides; the caption, the menu band
 * and the scroll bars add to single sides. AdjustWindowRectEx grows a client rectangle by these
 * insets.
 */
#include "platform/win/user/NonClientArea.h"

#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowStyles.h"
#include "platform/win/user/WindowTable.h"

namespace {

int32_t EdgeThickness(DWORD exStyle)
{
    // The two edges add: a client edge gives SM_CXEDGE, and a static edge adds 1.
    return (exStyle & WS_EX_CLIENTEDGE ? GetSystemMetrics(SM_CXEDGE) : 0) + (exStyle & WS_EX_STATICEDGE ? 1 : 0);
}

} // namespace

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // Scroll bars are left out. With border 4, caption 20 and menu 20, client {0, 0, 100, 100}
    // becomes {-4, -44, 104, 104}.
    RECT insets = detail::NonClientInsets(style, exStyle, false);
    rect->left -= insets.left;
    rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

namespace detail {

int32_t FrameThickness(DWORD style, DWORD exStyle)
{
    // The first matching style decides: a thick frame over a dialog frame over a plain border;
    // none gives 0.
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool withScrollBars)
{
    int32_t border = FrameThickness(style, exStyle) + EdgeThickness(exStyle);
    RECT insets{border, border, border, border};
    // A caption is counted only when every bit of WS_CAPTION is set; a tool window uses the small
    // caption height.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics(exStyle & WS_EX_TOOLWINDOW ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (withScrollBars && (style & WS_VSCROLL))
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (withScrollBars && (style & WS_HSCROLL))
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

RECT WindowInsets(const WindowRecord& window, bool withScrollBars)
{
    RECT insets = NonClientInsets(window.style, window.exStyle, withScrollBars);
    // A window with a menu gets SM_CYMENU more at the top, matching the band MenuBarRect places.
    if (window.menu)
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

} // namespace detail
