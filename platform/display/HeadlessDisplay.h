// The display without a screen, the default one and the one tests use:
// windows exist and paint into their buffers, nothing is shown. It keeps what
// a screen would show (which top-level windows are visible, where, under which
// title, and the cursor) so that tests can look at it.
#pragma once

#include "platform/win/user/DesktopWallpaper.h"
#include "platform/win/user/Display.h"

#include <map>
#include <string>
#include <vector>

struct THeadlessWindow {
    RECT rect;
    bool visible = false;
    std::string title;
};

class THeadlessDisplay : public TDisplay {
public:
    void WindowChanged(HWND topLevel) override;
    void WindowDestroyed(HWND topLevel) override;
    void WindowPainted(HWND, const RECT&) override {}
    void CursorChanged(HCURSOR cursor) override { cursor_ = cursor; }
    void WallpaperChanged(const TDesktopWallpaper& wallpaper) override { wallpapers_.push_back(wallpaper); }

    const std::map<HWND, THeadlessWindow>& Windows() const { return windows_; }
    HCURSOR Cursor() const { return cursor_; }
    // Every wallpaper set, in order.
    const std::vector<TDesktopWallpaper>& Wallpapers() const { return wallpapers_; }

private:
    std::map<HWND, THeadlessWindow> windows_;
    HCURSOR cursor_ = 0;
    std::vector<TDesktopWallpaper> wallpapers_;
};
