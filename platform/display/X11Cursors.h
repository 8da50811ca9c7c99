// The X pointer shapes of the layer's cursors, each made once: standard
// cursors as X font cursors, cursors loaded from resources from their image,
// 0 as no pointer at all. Include it after the project's headers (it brings
// Xlib).
#pragma once

#include "platform/win/gdi/IconFile.h"
#include "platform/win/user/Cursors.h"

#include <map>
#include <vector>

#include "platform/display/X11Connection.h"

// A cursor image as X bitmaps (rows of bytes, least significant bit first):
// `source` 1 where the pointer is black, 0 where white; `mask` 1 where it
// shows. Pixels Windows would invert show black.
struct TCursorBits {
    int width = 0;
    int height = 0;
    std::vector<char> source;
    std::vector<char> mask;
};
TCursorBits CursorBitsOf(const detail::TIconImage& image);

class TX11Cursors {
public:
    explicit TX11Cursors(const TX11Connection& connection) : connection_(connection) {}
    ~TX11Cursors();
    TX11Cursors(const TX11Cursors&) = delete;
    TX11Cursors& operator=(const TX11Cursors&) = delete;

    Cursor Of(HCURSOR cursor);

private:
    Cursor FromBits(const TCursorBits& bits, POINT hotSpot);
    Cursor FromImage(const TCursorImage& image);

    const TX11Connection& connection_;
    std::map<unsigned int, Cursor> fontCursors_;
    std::map<HCURSOR, Cursor> imageCursors_;
    Cursor blank_ = 0;
};
