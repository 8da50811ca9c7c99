// Cursors: the standard ones (IDC_*) and cursors loaded from a module's
// RT_CURSOR resources (a whole .cur file); the cursor shown over this
// program's windows (SetCursor), which the display is told about.
#pragma once

#include "platform/win/kernel/Resources.h"
#include "platform/win/user/Display.h"

#include <cstdint>
#include <optional>
#include <span>

constexpr WORD IDC_ARROW = 32512;
constexpr WORD IDC_IBEAM = 32513;
constexpr WORD IDC_WAIT = 32514;
constexpr WORD IDC_CROSS = 32515;
constexpr WORD IDC_UPARROW = 32516;
constexpr WORD IDC_SIZE = 32640;
constexpr WORD IDC_ICON = 32641;
constexpr WORD IDC_SIZENWSE = 32642;
constexpr WORD IDC_SIZENESW = 32643;
constexpr WORD IDC_SIZEWE = 32644;
constexpr WORD IDC_SIZENS = 32645;
constexpr WORD IDC_SIZEALL = 32646;
constexpr WORD IDC_NO = 32648;
constexpr WORD IDC_APPSTARTING = 32650;
constexpr WORD IDC_HELP = 32651;

// A standard cursor with instance 0 (the same handle each time; drawn from
// the program's own cursor resource of the same number when it has one,
// else shown as the display's shape for it), else the
// module's cursor resource. 0 with ERROR_RESOURCE_NAME_NOT_FOUND (or the
// resource lookup's error, or ERROR_INVALID_DATA for a bad .cur file).
HCURSOR LoadCursorA(HINSTANCE instance, const TResourceName& name);
// Returns the previous cursor. 0 hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Standard cursors are shared and stay (FALSE).
BOOL DestroyCursor(HCURSOR cursor);

// What a display needs to show a cursor.
struct TCursorImage {
    WORD standard = 0; // the IDC_ number of a standard cursor, else 0
    POINT hotSpot;
    SIZE size;
    std::span<const uint8_t> bitmap; // the first image (a DIB with its AND mask); empty: the display's shape
};

namespace detail {

std::optional<TCursorImage> CursorImage(HCURSOR cursor);
// The first image of a .cur file; nothing for bytes that are no cursor file.
std::optional<TCursorImage> ParseCursorFile(std::span<const uint8_t> file);

} // namespace detail
