// The clipboard, in-process: formats by number, named formats registered
// from 0xC000, data by handle. The clipboard owns what is set on it: bitmaps
// and palettes are deleted, memory blocks freed when it is emptied or the
// format is set again. Opening needs no window; a second open while open
// fails.
#pragma once

#include "platform/win/kernel/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Needs the clipboard open; returns the handle, 0 on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The formats on the clipboard in the order they were set: 0 starts, 0 ends.
UINT EnumClipboardFormats(UINT format);
// The same number for names equal without regard to case; 0 for an empty name.
UINT RegisterClipboardFormatA(const char* name);
int32_t GetClipboardFormatNameA(UINT format, char* buffer, int32_t maxCount);
