/*
 * Keeps, per top-level window, its last rectangle, visibility and title, refreshed on each change
 * and dropped on destruction.
 */
#include "platform/display/HeadlessDisplay.h"

#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"

void THeadlessDisplay::WindowChanged(HWND topLevel)
{
    // operator[] adds the entry on a window's first change.
    THeadlessWindow& window = windows_[topLevel];
    GetWindowRect(topLevel, &window.rect);
    window.visible = IsWindowVisible(topLevel);
    char title[256];
    GetWindowTextA(topLevel, title, sizeof title);
    window.title = title;
}

void THeadlessDisplay::WindowDestroyed(HWND topLevel)
{
    windows_.erase(topLevel);
}
