// Colours as the component library stores them: an RGB value (0x00BBGGRR) or,
// with the top bit set, a system colour number (clBtnFace is COLOR_BTNFACE).
#pragma once

#include <cstdint>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = TColor(0x80000005);
constexpr TColor clWindowText = TColor(0x80000008);
constexpr TColor clBtnFace = TColor(0x8000000F);
