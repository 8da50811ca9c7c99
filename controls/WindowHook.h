// A component's replacement of a window's procedure: installed on top of the
// window's chain, it hands the messages it does not consume to the procedure
// it replaced, and takes itself out again (only itself) when unhooked, at
// the window's WM_DESTROY or with the hook.
#pragma once

#include "platform/win/user/WindowProcedures.h"

#include <functional>

class TWindowHook {
public:
    using THandler = std::function<LRESULT(UINT Msg, WPARAM WParam, LPARAM LParam)>;

    explicit TWindowHook(THandler Handler) : handler_(std::move(Handler)) {}
    ~TWindowHook();
    TWindowHook(const TWindowHook&) = delete;
    TWindowHook& operator=(const TWindowHook&) = delete;

    void Hook(HWND Window);
    void Unhook();
    bool Hooked() const { return window_ != 0; }
    HWND Window() const { return window_; }
    // The replaced procedure's answer to a message.
    LRESULT CallPrevious(UINT Msg, WPARAM WParam, LPARAM LParam) const;

private:
    THandler handler_;
    HWND window_ = 0;
    // Where a message that unhooked the procedure still goes on to.
    HWND unhookedFrom_ = 0;
    LONG own_ = 0;
    LONG previous_ = 0;
};
