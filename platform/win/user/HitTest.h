// Which part of a window a screen point is over (WM_NCHITTEST's answer):
// client area, caption and its buttons, sizing borders and corners, borders,
// scroll bars.
#pragma once

#include "platform/win/kernel/WinTypes.h"

constexpr LONG HTERROR = -2;
constexpr LONG HTTRANSPARENT = -1;
constexpr LONG HTNOWHERE = 0;
constexpr LONG HTCLIENT = 1;
constexpr LONG HTCAPTION = 2;
constexpr LONG HTSYSMENU = 3;
constexpr LONG HTGROWBOX = 4;
constexpr LONG HTSIZE = HTGROWBOX;
constexpr LONG HTMENU = 5;
constexpr LONG HTHSCROLL = 6;
constexpr LONG HTVSCROLL = 7;
constexpr LONG HTMINBUTTON = 8;
constexpr LONG HTMAXBUTTON = 9;
constexpr LONG HTLEFT = 10;
constexpr LONG HTRIGHT = 11;
constexpr LONG HTTOP = 12;
constexpr LONG HTTOPLEFT = 13;
constexpr LONG HTTOPRIGHT = 14;
constexpr LONG HTBOTTOM = 15;
constexpr LONG HTBOTTOMLEFT = 16;
constexpr LONG HTBOTTOMRIGHT = 17;
constexpr LONG HTBORDER = 18;
constexpr LONG HTCLOSE = 20;
constexpr LONG HTHELP = 21;

namespace detail {

// The default answer to WM_NCHITTEST.
LONG HitTest(HWND hwnd, POINT screen);

} // namespace detail
