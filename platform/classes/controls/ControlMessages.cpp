/*
 * Turns the MK_ flags of a mouse message's wParam, and the keyboard's key states, into TShiftState
 * sets for mouse and key events.
 */
#include "platform/classes/controls/ControlMessages.h"

#include "platform/win/user/Keyboard.h"

namespace {

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// GetKeyState sets its high bit while the key is down, as of the last message the thread read.
bool KeyDown(UINT VirtualKey)
{
    return (GetKeyState(int32_t(VirtualKey)) & 0x8000) != 0;
}

} // namespace

TShiftState KeysToShiftState(WPARAM Keys)
{
    TShiftState State;
    if (Keys & MK_SHIFT)
        State.Include(ssShift);
    if (Keys & MK_CONTROL)
        State.Include(ssCtrl);
    if (Keys & MK_LBUTTON)
        State.Include(ssLeft);
    if (Keys & MK_RBUTTON)
        State.Include(ssRight);
    if (Keys & MK_MBUTTON)
        State.Include(ssMiddle);
    // Alt has no MK_ flag, so it is read from the keyboard state instead.
    if (KeyDown(VK_MENU))
        State.Include(ssAlt);
    return State;
}

TShiftState KeyboardShiftState()
{
    TShiftState State;
    if (KeyDown(VK_SHIFT))
        State.Include(ssShift);
    if (KeyDown(VK_CONTROL))
        State.Include(ssCtrl);
    if (KeyDown(VK_MENU))
        State.Include(ssAlt);
    return State;
}
