/*
 * Swaps a window's procedure for one that calls the handler, keeping the replaced procedure to
 * forward to and to put back.
 */
#include "controls/WindowHook.h"

#include "platform/win/user/Window.h"

TWindowHook::~TWindowHook()
{
    Unhook();
    ReleaseWindowProcedure(own_);
}

void TWindowHook::Hook(HWND Window)
{
    Unhook();
    // Releasing the earlier procedure first keeps repeated Hook calls from leaking registrations.
    ReleaseWindowProcedure(own_);
    own_ = RegisterWindowProcedure(
        [this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return handler_(Msg, WParam, LParam); });
    window_ = Window;
    previous_ = SetWindowLongA(Window, GWL_WNDPROC, own_);
}

void TWindowHook::Unhook()
{
    if (!window_)
        return;
    // The old procedure is put back only while the window still exists.
    if (IsWindow(window_))
        SetWindowLongA(window_, GWL_WNDPROC, previous_);
    unhookedFrom_ = window_;
    window_ = 0;
}

LRESULT TWindowHook::CallPrevious(UINT Msg, WPARAM WParam, LPARAM LParam) const
{
    return CallWindowProcA(previous_, window_ ? window_ : unhookedFrom_, Msg, WParam, LParam);
}
