// The component library's own messages (CM_ notifications between controls,
// CN_ messages a control gets back from its parent or the application), the
// message record controls handle, and the shift state of mouse and key events.
#pragma once

#include "platform/win/user/Messages.h"

#include <cstdint>

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;

constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateFlag: bit n stands for element n.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr bool Contains(TShiftStateFlag Flag) const { return (bits_ >> Flag) & 1u; }
    constexpr TShiftState& Include(TShiftStateFlag Flag)
    {
        bits_ |= uint8_t(1u << Flag);
        return *this;
    }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    uint8_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The point of a client-area mouse message's lParam.
constexpr POINT MousePoint(LPARAM LParam)
{
    return POINT{int16_t(LOWORD(DWORD(LParam))), int16_t(HIWORD(DWORD(LParam)))};
}

// The MK_ flags of a mouse message's wParam as a shift state.
TShiftState KeysToShiftState(WPARAM Keys);
// The state of Shift, Alt and Control as of the last key message.
TShiftState KeyboardShiftState();
