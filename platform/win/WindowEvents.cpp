/*
 * Relays window events: changes to top-level (parentless) windows are published across processes
 * and passed to the current display, while any window's removal withdraws its state and notifies
 * the display.
 */
#include "platform/win/WindowEvents.h"

#include "platform/win/CrossProcess.h"
#include "platform/win/Display.h"
#include "platform/win/WindowTable.h"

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
