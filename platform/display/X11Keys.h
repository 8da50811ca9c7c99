// X keysyms as the layer's keyboard sees them: the Windows virtual-key code
// of a key (from the keysym of its unshifted level) and the Windows-1252
// character a keysym types.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <optional>

// 0 for keysyms with no key of their own on a Windows keyboard. Printable
// keys beyond the US ones get VK_OEM_8 (VK_OEM_102 for the key left of Z).
UINT VirtualKeyOfKeysym(unsigned long keysym);
// Nothing for keysyms that type no character, or none that Windows-1252 has.
std::optional<char> Win1252OfKeysym(unsigned long keysym);
// Keysyms of the numeric keypad (their meaning follows Num Lock).
bool IsKeypadKeysym(unsigned long keysym);
