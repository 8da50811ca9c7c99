// DrawTextA: text laid out in a rectangle with Windows' rules.
//  - Lines end at CR, LF or CR LF unless DT_SINGLELINE; a final line break
//    adds no empty line; empty text has no lines (height 0).
//  - DT_WORDBREAK breaks lines between words where the next word would pass
//    the right edge; spaces at a break vanish; a word wider than the
//    rectangle keeps a line of its own.
//  - DT_EXPANDTABS moves tabs to the next multiple of 8 average character
//    widths, or of the count in bits 8-15 with DT_TABSTOP (which then can't
//    carry the flags of those bits).
//  - "&" marks the next character to be underlined and "&&" is one "&",
//    unless DT_NOPREFIX; a lone "&" at the end vanishes.
//  - DT_VCENTER and DT_BOTTOM count only with DT_SINGLELINE.
//  - DT_END_ELLIPSIS cuts a line that does not fit and ends it with "...";
//    DT_PATH_ELLIPSIS keeps the part after the last backslash and puts "..."
//    in place of what it cuts before it.
//  - DT_CALCRECT draws nothing and sets the rectangle's right and bottom to
//    the widest line and the height of the text.
//  - The text is clipped to the rectangle unless DT_NOCLIP.
// Returns the text's height, or with DT_VCENTER/DT_BOTTOM the offset of its
// bottom from the rectangle's top; 0 on failure.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// count -1: up to the terminating zero.
int32_t DrawTextA(HDC dc, const char* text, int32_t count, RECT* rect, UINT format);
