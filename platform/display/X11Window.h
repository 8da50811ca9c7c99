// One top-level window of the layer on the X server: an X window at the
// window's place and size, showing the window's buffer. The window manager is
// asked for no decorations (the layer draws frame and caption); popups
// without a caption (menus, drop-downs) bypass it altogether. A window that
// can't be resized has one size in its size hints; the window's maximized
// state is the window manager's too. What the window manager does to the X
// window (moving, resizing, maximizing or restoring it) is gathered for the
// layer's window to take. Include it after the project's headers (it brings
// Xlib).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <optional>
#include <string>

#include "platform/display/ConfigureTracker.h"
#include "platform/display/X11Connection.h"

class TX11Window {
public:
    // What the window manager did to the window since the layer's window
    // last took it.
    struct TManagerChange {
        std::optional<RECT> rect;      // its new place and size
        std::optional<bool> maximized; // maximized or restored
        bool insisted = false;         // see TConfigureTracker::TConfigure
    };

    TX11Window(const TX11Connection& connection, HWND hwnd);
    ~TX11Window();
    TX11Window(const TX11Window&) = delete;
    TX11Window& operator=(const TX11Window&) = delete;

    Window Id() const { return id_; }
    // Takes the layer window's place, size, title, visibility and state.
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
    // The server's notifications of the window's place and parent, and of
    // its properties.
    void NoteConfigured(const XConfigureEvent& event);
    void NoteReparented(const XReparentEvent& event) { framed_ = event.parent != connection_.Root(); }
    void NoteProperty(const XPropertyEvent& event);
    // What the window manager did since the last call; the window counts as
    // being at the new place from now on.
    std::optional<TManagerChange> TakeManagerChange();

private:
    void AskForNoDecorations();
    void SetTitle(const std::string& title);
    // The size hints and the state, then the place: the window manager
    // takes a window out of the maximized state before it may be moved.
    void FollowPlacement(const RECT& rect);
    // The first call writes the hints; later ones when they change.
    void FollowSizeHints(const RECT& rect, bool first);
    void FollowMaximized();

    const TX11Connection& connection_;
    HWND hwnd_;
    Window id_ = 0;
    RECT rect_{}; // the X window's, asked for or taken from the window manager
    std::string title_;
    bool bypassesManager_ = false;
    bool shown_ = false;  // asked to be mapped
    bool mapped_ = false; // mapped, as the server says
    bool framed_ = false; // reparented into a window manager's frame
    std::optional<SIZE> fixedSize_;
    bool managerMaximized_ = false; // as the window manager has it
    TConfigureTracker configures_;
    TManagerChange change_;
};
