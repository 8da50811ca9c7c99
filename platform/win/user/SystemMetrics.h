// GetSystemMetrics: Windows 95's default metrics, with the screen size of
// the display's screen (X11), else from the machine's settings; the work area
// is the whole screen, as there is no taskbar.
#pragma once

#include "platform/win/kernel/WinTypes.h"

constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2;
constexpr int32_t SM_CYHSCROLL = 3;
constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CXBORDER = 5;
constexpr int32_t SM_CYBORDER = 6;
constexpr int32_t SM_CXDLGFRAME = 7;
constexpr int32_t SM_CYDLGFRAME = 8;
constexpr int32_t SM_CYVTHUMB = 9;
constexpr int32_t SM_CXHTHUMB = 10;
constexpr int32_t SM_CXICON = 11;
constexpr int32_t SM_CYICON = 12;
constexpr int32_t SM_CXCURSOR = 13;
constexpr int32_t SM_CYCURSOR = 14;
constexpr int32_t SM_CYMENU = 15;
constexpr int32_t SM_CXFULLSCREEN = 16;
constexpr int32_t SM_CYFULLSCREEN = 17;
constexpr int32_t SM_CYKANJIWINDOW = 18;
constexpr int32_t SM_MOUSEPRESENT = 19;
constexpr int32_t SM_CYVSCROLL = 20;
constexpr int32_t SM_CXHSCROLL = 21;
constexpr int32_t SM_DEBUG = 22;
constexpr int32_t SM_SWAPBUTTON = 23;
constexpr int32_t SM_CXMIN = 28;
constexpr int32_t SM_CYMIN = 29;
constexpr int32_t SM_CXSIZE = 30;
constexpr int32_t SM_CYSIZE = 31;
constexpr int32_t SM_CXFRAME = 32;
constexpr int32_t SM_CYFRAME = 33;
constexpr int32_t SM_CXMINTRACK = 34;
constexpr int32_t SM_CYMINTRACK = 35;
constexpr int32_t SM_CXDOUBLECLK = 36;
constexpr int32_t SM_CYDOUBLECLK = 37;
constexpr int32_t SM_CXICONSPACING = 38;
constexpr int32_t SM_CYICONSPACING = 39;
constexpr int32_t SM_MENUDROPALIGNMENT = 40;
constexpr int32_t SM_PENWINDOWS = 41;
constexpr int32_t SM_DBCSENABLED = 42;
constexpr int32_t SM_CMOUSEBUTTONS = 43;
constexpr int32_t SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int32_t SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int32_t SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int32_t SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int32_t SM_SECURE = 44;
constexpr int32_t SM_CXEDGE = 45;
constexpr int32_t SM_CYEDGE = 46;
constexpr int32_t SM_CXMINSPACING = 47;
constexpr int32_t SM_CYMINSPACING = 48;
constexpr int32_t SM_CXSMICON = 49;
constexpr int32_t SM_CYSMICON = 50;
constexpr int32_t SM_CYSMCAPTION = 51;
constexpr int32_t SM_CXSMSIZE = 52;
constexpr int32_t SM_CYSMSIZE = 53;
constexpr int32_t SM_CXMENUSIZE = 54;
constexpr int32_t SM_CYMENUSIZE = 55;
constexpr int32_t SM_ARRANGE = 56;
constexpr int32_t SM_CXMINIMIZED = 57;
constexpr int32_t SM_CYMINIMIZED = 58;
constexpr int32_t SM_CXMAXTRACK = 59;
constexpr int32_t SM_CYMAXTRACK = 60;
constexpr int32_t SM_CXMAXIMIZED = 61;
constexpr int32_t SM_CYMAXIMIZED = 62;
constexpr int32_t SM_NETWORK = 63;
constexpr int32_t SM_CLEANBOOT = 67;
constexpr int32_t SM_CXDRAG = 68;
constexpr int32_t SM_CYDRAG = 69;
constexpr int32_t SM_SHOWSOUNDS = 70;
constexpr int32_t SM_CXMENUCHECK = 71;
constexpr int32_t SM_CYMENUCHECK = 72;
constexpr int32_t SM_SLOWMACHINE = 73;
constexpr int32_t SM_MIDEASTENABLED = 74;
constexpr int32_t SM_CMETRICS = 76;

// 0 for an index Windows 95 does not know.
int32_t GetSystemMetrics(int32_t index);

constexpr UINT SPI_SETDESKWALLPAPER = 0x0014;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

// SPI_GETWORKAREA: the work area into the RECT `param` points to.
// SPI_SETDESKWALLPAPER with no file name: the display shows the wallpaper
// the registry now holds (DesktopWallpaper.h).
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* param, UINT winIni);
