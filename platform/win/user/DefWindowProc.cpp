// The default window procedure: what a window does with a message its own
// procedure passes on.
#include "platform/win/user/Window.h"

#include "platform/win/user/Cursors.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientPaint.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowEvents.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

#include <algorithm>

namespace {

LRESULT SystemCommand(HWND hwnd, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CONTEXTHELP: detail::EnterContextHelp(hwnd); break;
    default: break;
    }
    return 0;
}

// A sizable window in the normal state keeps within its tracking sizes.
void KeepTrackingSize(HWND hwnd, WINDOWPOS* pos)
{
    const detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    if (!pos || (pos->flags & SWP_NOSIZE) || !(window->style & WS_THICKFRAME) ||
        (window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        return;
    const RECT& rect = window->rect;
    if (pos->cx == rect.right - rect.left && pos->cy == rect.bottom - rect.top)
        return;
    MINMAXINFO limits = detail::QueryMinMaxInfo(hwnd);
    pos->cx = std::clamp(pos->cx, limits.ptMinTrackSize.x, std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    pos->cy = std::clamp(pos->cy, limits.ptMinTrackSize.y, std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
}

void SizeAndMoveAfter(HWND hwnd, const WINDOWPOS* pos)
{
    if (!pos)
        return;
    if (!(pos->flags & SWP_NOSIZE))
        detail::SendSize(hwnd);
    if (!(pos->flags & SWP_NOMOVE))
        detail::SendMove(hwnd);
}

// The cursor over a part of a window: the parent decides first; in the client
// area the class cursor (when it has one), elsewhere the arrow or the sizing
// cursor of the border.
LRESULT ChooseCursor(const detail::WindowRecord& window, WPARAM wParam, LPARAM lParam)
{
    if (window.parent && SendMessageA(window.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    LONG hit = int16_t(LOWORD(DWORD(lParam)));
    if (hit == HTCLIENT) {
        if (!window.windowClass->cursor)
            return FALSE;
        SetCursor(window.windowClass->cursor);
        return TRUE;
    }
    WORD shape = IDC_ARROW;
    if (hit == HTLEFT || hit == HTRIGHT)
        shape = IDC_SIZEWE;
    else if (hit == HTTOP || hit == HTBOTTOM)
        shape = IDC_SIZENS;
    else if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT)
        shape = IDC_SIZENWSE;
    else if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT)
        shape = IDC_SIZENESW;
    SetCursor(LoadCursorA(0, shape));
    return TRUE;
}

// Keeps the icon of the given size, gives back the one it replaces and shows
// the new one in the caption at once.
LRESULT SetIcon(HWND hwnd, detail::WindowRecord& window, WPARAM size, LPARAM icon)
{
    if (size > ICON_BIG)
        return 0;
    const LRESULT previous = LRESULT(window.icons[size]);
    window.icons[size] = uint32_t(icon);
    if (IsWindowVisible(hwnd))
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    return previous;
}

// Alt pressed and let go with no other key between, or F10 pressed and let
// go, asks the top-level window for its menu (SC_KEYMENU); the key that may
// do so, 0 when none.
UINT& PendingMenuKey()
{
    static UINT key = 0;
    return key;
}

LRESULT MenuKey(HWND hwnd, UINT message, WPARAM key, LPARAM lParam)
{
    UINT& pending = PendingMenuKey();
    const bool repeat = lParam & (1 << 30);
    if (message == WM_SYSKEYDOWN || message == WM_KEYDOWN) {
        if (!repeat)
            pending = (key == VK_MENU || key == VK_F10) && message == WM_SYSKEYDOWN ? UINT(key) : 0;
        return 0;
    }
    if (key == pending) {
        pending = 0;
        SendMessageA(detail::TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

} // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        if (const auto* create = PointerFromParam<const CREATESTRUCTA>(lParam); create && create->lpszName)
            window->text = create->lpszName;
        return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: return MenuKey(hwnd, message, wParam, lParam);
    case WM_SYSCHAR:
        // Alt and a character: the menu's hot key (Alt+Tab, Alt+Esc ... are not).
        if (uint8_t(wParam) >= ' ')
            SendMessageA(detail::TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(uint8_t(wParam)));
        return 0;
    case WM_SETTEXT: {
        const char* text = PointerFromParam<const char>(lParam);
        window->text = text ? text : "";
        detail::TopLevelWindowChanged(hwnd);
        // The caption shows the new title at once, as its icon.
        if ((window->style & WS_CAPTION) == WS_CAPTION && IsWindowVisible(hwnd))
            SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        return TRUE;
    }
    case WM_GETTEXT: return detail::CopyText(window->text, PointerFromParam<char>(lParam), int32_t(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(window->text.size());
    case WM_SETICON: return SetIcon(hwnd, *window, wParam, lParam);
    case WM_GETICON: return wParam <= ICON_BIG ? LRESULT(window->icons[wParam]) : 0;
    case WM_WINDOWPOSCHANGING: KeepTrackingSize(hwnd, PointerFromParam<WINDOWPOS>(lParam)); return 0;
    case WM_WINDOWPOSCHANGED: SizeAndMoveAfter(hwnd, PointerFromParam<const WINDOWPOS>(lParam)); return 0;
    case WM_ACTIVATE:
        // Alt let go after the window lost the activation was let go in
        // another window: it asks for no menu here.
        if (LOWORD(wParam) == WA_INACTIVE)
            PendingMenuKey() = 0;
        else if (HIWORD(wParam) == 0)
            SetFocus(hwnd);
        return 0;
    case WM_CANCELMODE:
        // The menu's own processing ends: Alt held for a press asks for none.
        PendingMenuKey() = 0;
        return 0;
    case WM_SYSCOMMAND: return SystemCommand(hwnd, wParam);
    case WM_PAINT: detail::DefaultPaint(hwnd); return 0;
    case WM_ERASEBKGND: return detail::EraseBackground(hwnd, HDC(wParam));
    case WM_NCPAINT: detail::PaintNonClient(hwnd); return 0;
    case WM_NCACTIVATE: detail::PaintNonClient(hwnd, wParam != FALSE); return TRUE;
    case WM_HELP: return window->parent ? SendMessageA(window->parent, message, wParam, lParam) : 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_NCHITTEST:
        return detail::HitTest(hwnd, POINT{int16_t(LOWORD(DWORD(lParam))), int16_t(HIWORD(DWORD(lParam)))});
    case WM_SETCURSOR: return ChooseCursor(*window, wParam, lParam);
    case WM_MOUSEWHEEL: return window->parent ? SendMessageA(window->parent, message, wParam, lParam) : 0;
    default: return 0;
    }
}
