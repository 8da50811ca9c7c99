// X keysyms as the layer's keyboard sees them: the Windows virtual-key code
// of a key (from the keysym of its unshifted level) and the Windows-1252
// character a keysym types.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <optional>
#include <vector>

// 0 for keysyms with no key of their own on a Windows keyboard. Printable
// keys beyond the US ones get VK_OEM_8 (VK_OEM_102 for the key left of Z).
UINT VirtualKeyOfKeysym(unsigned long keysym);
// Nothing for keysyms that type no character, or none that Windows-1252 has.
std::optional<char> Win1252OfKeysym(unsigned long keysym);
// Keysyms of the numeric keypad (their meaning follows Num Lock).
bool IsKeypadKeysym(unsigned long keysym);

// Shift, Ctrl or Alt, held or not.
struct TModifierKey {
    UINT virtualKey;
    bool down;
};
// The modifier keys held as a key event's modifier state says, apart from
// the event's own key (which its press or release sets): Mod1 is Alt and
// Mod5 AltGr, held as Ctrl+Alt.
std::vector<TModifierKey> ModifiersOfKeyState(unsigned int state, unsigned long keysym);
