/*
 * Tells the process's shared window state and the current display, when one is set, about
 * top-level windows. Calls for child windows or unknown handles stop at the record check.
 */
#include "platform/win/user/WindowEvents.h"

#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/Display.h"
#include "platform/win/user/WindowTable.h"

namespace detail {

void TopLevelWindowChanged(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window || window->parent)
        return;
    PublishWindowState(hwnd);
    if (TDisplay* display = CurrentDisplay())
        display->WindowChanged(hwnd);
}

void WindowGone(HWND hwnd)
{
    WithdrawWindowState(hwnd);
    if (TDisplay* display = CurrentDisplay())
        display->WindowDestroyed(hwnd);
}

} // namespace detail
