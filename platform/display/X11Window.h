// One top-level window of the layer on the X server: an X window at the
// window's place and size, showing the window's buffer. The window manager is
// asked for no decorations (the layer draws frame and caption); popups
// without a caption (menus, drop-downs) bypass it altogether. Include it
// after the project's headers (it brings Xlib).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

#include "platform/display/X11Connection.h"

class TX11Window {
public:
    TX11Window(const TX11Connection& connection, HWND hwnd);
    ~TX11Window();
    TX11Window(const TX11Window&) = delete;
    TX11Window& operator=(const TX11Window&) = delete;

    Window Id() const { return id_; }
    // Takes the layer window's place, size, title and visibility.
    void Follow();
    // Shows part of the buffer (window coordinates).
    void Show(const RECT& part);
    // The server mapped or unmapped the window.
    void NoteMapped(bool mapped) { mapped_ = mapped; }
    bool Mapped() const { return mapped_; }
    // Asked to be mapped (the layer's window is visible and not minimized).
    bool Shown() const { return shown_; }
    void SetCursor(Cursor cursor);
    // Outside the window manager's hands (override-redirect).
    bool BypassesManager() const { return bypassesManager_; }

private:
    void AskForNoDecorations();
    void SetTitle(const std::string& title);

    const TX11Connection& connection_;
    HWND hwnd_;
    Window id_ = 0;
    RECT rect_{};
    std::string title_;
    bool bypassesManager_ = false;
    bool shown_ = false;  // asked to be mapped
    bool mapped_ = false; // mapped, as the server says
};
