// A user at a test's X server, on a connection of its own: pointer and keys
// made with XTest (keys also sent as another program sends them), the
// keyboard's mapping changed, the screen read back.
// Xlib stays inside (its Screen would meet the class library's).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

class TXUser {
public:
    explicit TXUser(const std::string& displayName);
    ~TXUser();
    TXUser(const TXUser&) = delete;
    TXUser& operator=(const TXUser&) = delete;

    bool Connected() const { return display_ != nullptr; }
    void MoveTo(POINT screen);
    void Button(unsigned int button, bool down);
    void Click(POINT screen);
    // Returns when the server has made everything sent so far.
    void Sync();
    void Key(unsigned long keysym, bool down);
    void Type(unsigned long keysym);
    void KeyCode(unsigned int code, bool down);
    // A key event sent to a window with XSendEvent, as other programs send
    // them, with the modifier state `state`: the server's keyboard stays as
    // it is.
    void SendKey(unsigned long window, unsigned long keysym, bool down, unsigned int state);
    // SendKey's modifier states, as X has them.
    static constexpr unsigned int ShiftHeld = 1u << 0;
    static constexpr unsigned int ControlHeld = 1u << 2;
    static constexpr unsigned int AltHeld = 1u << 3;
    // The last key code of the keyboard, given these keysyms (plain,
    // shifted, ...); returns its code.
    unsigned int MapSpareKey(std::vector<unsigned long> keysyms);
    // Opens and maps a plain window of this connection, another program's
    // window to the display under test; returns its X id.
    unsigned long OpenWindow(const RECT& bounds);
    // A shown window (of any connection) with this name, searched down from
    // the root; 0 when there is none.
    unsigned long FindWindow(const std::string& name);
    // The same among the windows the window manager takes care of: no
    // override-redirect popup (a splash window of the same name).
    unsigned long FindManagedWindow(const std::string& name);
    // The window that has the X input focus (0 for none).
    unsigned long FocusedWindow();
    // The shown window of this name when it has the X input focus, else 0: a
    // key typed before then would go to the window before it.
    unsigned long FocusedWindowNamed(const std::string& name);
    // A window's bounds on the screen.
    RECT Bounds(unsigned long window);
    // Whether the window manager keeps the window maximized (both ways).
    bool Maximized(unsigned long window);
    // The one size a window's size hints allow; none when they allow more.
    std::optional<SIZE> FixedSize(unsigned long window);
    // Whether no shown window stacked above the window (above its frame,
    // when a window manager framed it) overlaps it.
    bool Uncovered(unsigned long window);
    // Asks a window to close as a window manager does (WM_DELETE_WINDOW).
    void AskToClose(unsigned long window);
    // The screen's pixels in `area`, 0x00RRGGBB row by row.
    std::vector<uint32_t> Screenshot(const RECT& area);

private:
    _XDisplay* display_;
};
