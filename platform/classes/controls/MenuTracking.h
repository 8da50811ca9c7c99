// Working a menu: the one menu open at a time, a form's bar selected by keys
// or the mouse with the drop-downs and sub-menus open from it, or a popup
// menu's windows. Menus answer the mouse and the keys (arrows, Enter, Escape,
// Alt or F10, hot keys) while the program's messages run on.
#pragma once

#include "platform/win/user/Window.h"

class TMainMenu;
class TMenuItem;

namespace detail {

// Whether a menu is open (or its bar selected by keys).
bool MenuTracking();
// A key while a menu is open goes to the menu; true when one is.
bool MenuKeyDown(WORD Key);
// Closes whatever menu is open, clicking nothing.
void CloseMenus();

// A press at the screen point on the form's bar opens the item there.
void TrackBarAt(TMainMenu& Menu, POINT Screen);
// Alt or F10 (Key 0) selects the bar's first item; Alt and a hot key opens
// that item's drop-down, or chooses an item without one.
void TrackBarKey(TMainMenu& Menu, WORD Key);
// Opens Items' drop-down at the screen point (moved to stay on the screen)
// for the Owner window; nothing stays open when no item is visible.
void TrackPopup(TMenuItem& Items, POINT At, HWND Owner);
// The bar item selected while the menu works the bar; -1 otherwise.
int32_t SelectedBarItem(const TMainMenu& Menu);

} // namespace detail
