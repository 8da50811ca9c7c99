// Tells the configures of a top-level window's X window that answer the
// program's own requests from those somebody else made: the window manager
// moving, resizing or maximizing it, or another client. The X window follows
// the layer's window; the layer's window follows only the others, so neither
// chases the other. A window manager answers requests in order: it grants one
// as asked, changes it, or refuses it (answering with the place the window
// keeps), and it may tell one change twice, once in a real notification and
// once in a synthetic one.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <deque>

class TConfigureTracker {
public:
    enum class TKind {
        Repeated, // the other half of a change told twice: nothing new
        Own,      // the answer to a request of the program's, as it asked
        Later,    // an answer while later requests are on their way
        Other,    // a change somebody else made, or made of a request
    };
    struct TConfigure {
        TKind kind;
        // Other only: the window manager answered the last request with the
        // place it gave the window before, refusing what the program made of
        // that; the window takes it without asking the program again.
        bool insisted = false;
    };

    // The program asked the server for this place and size (screen
    // coordinates of the window's outer edges).
    void Requested(const RECT& rect);
    // The server tells the window's place and size; synthetic when the
    // window manager sent the notification.
    TConfigure Configured(const RECT& rect, bool synthetic);

private:
    std::deque<RECT> pending_; // requests not answered yet, oldest first
    RECT last_{};
    bool lastSynthetic_ = false;
    bool pairOpen_ = false; // last_ may be repeated by the other kind
    RECT followed_{};       // the last place taken from somebody else
    bool hasFollowed_ = false;
};
