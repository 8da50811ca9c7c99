/*
 * Dispatches messages until Done holds, holding back a WM_QUIT and posting it again afterwards.
 */
#include "lookup/MessagePump.h"

#include "platform/win/user/MessageQueue.h"

#include <optional>

void PumpMessagesUntil(const std::function<bool()>& Done)
{
    std::optional<int32_t> quit;
    MSG msg;
    while (!Done()) {
        // GetMessageA returns 0 for WM_QUIT; waiting goes on, and the exit code is kept.
        if (GetMessageA(&msg, 0, 0, 0) == 0) {
            quit = int32_t(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (quit)
        PostQuitMessage(*quit);
}
