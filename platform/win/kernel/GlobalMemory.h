// Global memory blocks by handle (GlobalAlloc and friends), as the clipboard
// passes data. In-process; handles are never reused.
#pragma once

#include "platform/win/kernel/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the size can't be had.
HGLOBAL GlobalAlloc(UINT flags, uint32_t bytes);
// The block's bytes (null for an unknown handle); they stay where they are
// until GlobalFree.
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
uint32_t GlobalSize(HGLOBAL memory);
// 0 on success, the handle when it is unknown.
HGLOBAL GlobalFree(HGLOBAL memory);
