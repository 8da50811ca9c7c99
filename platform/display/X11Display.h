// The display on an X server (Xlib): each visible top-level window is an X
// window showing its buffer, with the layer's own frame and caption (the
// window manager is asked for none). Exposure repaints from the buffer; the
// pointer and the keyboard become the layer's input (Input.h) with Windows
// virtual keys and the user's keyboard layout for the characters; dragging a
// caption moves its window and the caption buttons work; the cursor follows
// SetCursor. What the window manager does to a window (moving, resizing,
// maximizing or restoring it) the window takes as its own. The message loop
// watches the connection. Window thread.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/win/user/Display.h"

#include <memory>
#include <string>

class EX11Error : public Exception {
public:
    using Exception::Exception;
};

class TX11Display : public TDisplay {
public:
    // Connects to the X server `name` (empty: $DISPLAY). Throws EX11Error
    // when it can't be reached or does not show 24-bit true colour.
    explicit TX11Display(const std::string& name);
    ~TX11Display() override;

    void WindowChanged(HWND topLevel) override;
    void WindowDestroyed(HWND topLevel) override;
    void WindowPainted(HWND topLevel, const RECT& part) override;
    void CursorChanged(HCURSOR cursor) override;
    // The X screen's size, so that the program's windows centre and fit on it.
    std::optional<SIZE> ScreenSize() const override;
    // The root window's background and _XROOTPMAP_ID; the earlier one comes
    // back when the wallpaper is cleared or the display closes.
    void WallpaperChanged(const TDesktopWallpaper& wallpaper) override;

private:
    class TImpl;
    std::unique_ptr<TImpl> impl_;
};
