// The seam between the window layer and the presentation (platform/display):
// a headless display by default and in tests, an X11 one later. The window
// layer tells the installed display about top-level windows and the cursor;
// the display feeds the user's input back through Input.h and has the message
// loop watch its connection with WatchFd (FdWatch.h).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <optional>

using HCURSOR = uint32_t;
struct TDesktopWallpaper;

class TDisplay {
public:
    virtual ~TDisplay() = default;
    // A top-level window appeared, or its place, size, state, styles, title
    // or visibility changed; the display reads what it needs from the window.
    virtual void WindowChanged(HWND topLevel) = 0;
    virtual void WindowDestroyed(HWND topLevel) = 0;
    // Part of a top-level window's buffer holds new pixels (the painting
    // layer tells this when a paint ends). The part is in window coordinates.
    virtual void WindowPainted(HWND topLevel, const RECT& part) = 0;
    // The cursor shown over this program's windows changed.
    virtual void CursorChanged(HCURSOR cursor) = 0;
    // The size of the user's screen in pixels; none when the display has no
    // screen of its own (the machine's setting counts then).
    virtual std::optional<SIZE> ScreenSize() const { return std::nullopt; }
    // The desktop's wallpaper was set (SPI_SETDESKWALLPAPER).
    virtual void WallpaperChanged(const TDesktopWallpaper&) {}
};

// Installs the display (nullptr: none, nothing is shown). The caller keeps it
// alive while installed. Window thread.
void InstallDisplay(TDisplay* display);
TDisplay* CurrentDisplay();
