/*
 * Acts as a user of an X server for tests, through one display connection opened in the
 * constructor and closed in the destructor. Pointer and key input is faked with the XTest
 * extension and flushed at once, so the server has it before the caller's next step. Window
 * creation, keymap changes and Sync wait for the server with XSync instead. Screenshot reads
 * root-window pixels back as the low 24 bits of each pixel.
 */
#include "XUser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// XOpenDisplay returns null when the display can't be opened, which Connected and the destructor's
// check depend on.
TXUser::TXUser(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}

TXUser::~TXUser()
{
    if (display_)
        XCloseDisplay(display_);
}

void TXUser::MoveTo(POINT screen)
{
    XTestFakeMotionEvent(display_, 0, screen.x, screen.y, CurrentTime);
    XFlush(display_);
}

void TXUser::Button(unsigned int button, bool down)
{
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
    XFlush(display_);
}

// The pointer moves first so that the press and the release both land at the given point.
void TXUser::Click(POINT screen)
{
    MoveTo(screen);
    Button(Button1, true);
    Button(Button1, false);
}

unsigned long TXUser::OpenWindow(const RECT& bounds)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    const Window id = XCreateWindow(display_, DefaultRootWindow(display_), bounds.left, bounds.top,
                                    unsigned(bounds.right - bounds.left), unsigned(bounds.bottom - bounds.top), 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    // XSync waits until the server has created and mapped the window, so it exists and shows
    // before the id is returned.
    XMapRaised(display_, id);
    XSync(display_, False);
    return id;
}

void TXUser::Sync()
{
    XSync(display_, False);
}

void TXUser::Key(unsigned long keysym, bool down)
{
    // XKeysymToKeycode returns 0 for a keysym that no key of the current map produces.
    KeyCode(XKeysymToKeycode(display_, keysym), down);
}

void TXUser::Type(unsigned long keysym)
{
    Key(keysym, true);
    Key(keysym, false);
}

void TXUser::KeyCode(unsigned int code, bool down)
{
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
}

// Rebinds the highest keycode the server reports, giving that one keycode every keysym passed as
// its columns, and returns the keycode so KeyCode can press it.
unsigned int TXUser::MapSpareKey(std::vector<unsigned long> keysyms)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    XChangeKeyboardMapping(display_, last, int(keysyms.size()), keysyms.data(), 1);
    XSync(display_, False);
    return unsigned(last);
}

std::vector<uint32_t> TXUser::Screenshot(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<uint32_t> pixels;
    XImage* shot = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top, unsigned(width),
                             unsigned(height), AllPlanes, ZPixmap);
    // A failed XGetImage yields an empty vector.
    if (!shot)
        return pixels;
    // Pixels are stored row by row: a 4 by 2 area gives 8 values, with row y starting at index y *
    // 4.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(XGetPixel(shot, x, y) & 0xFFFFFF));
    XDestroyImage(shot);
    return pixels;
}
