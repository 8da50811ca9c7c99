// Menu shortcuts: a key with Shift, Ctrl and Alt as one Word, and the text a
// menu shows for it ("Ctrl+S").
#pragma once

#include "platform/classes/controls/ControlMessages.h"

#include <string>

// The virtual key in the low byte, then scShift, scCtrl and scAlt.
using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Del", "F5", "Alt+BkSp"; empty for scNone or a key
// without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The reverse, without regard to case; scNone for a text that names no key.
TShortCut TextToShortCut(const std::string& Text);
