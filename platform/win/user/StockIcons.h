// The system's own icons, drawn in code at 32 x 32: the application icon and
// the four message icons. Transparent pixels are black in the colour image
// and set in the mask, as in icon files.
#pragma once

#include "platform/win/gdi/IconFile.h"
#include "platform/win/kernel/WinTypes.h"

#include <optional>

constexpr WORD IDI_APPLICATION = 32512;
constexpr WORD IDI_HAND = 32513;
constexpr WORD IDI_QUESTION = 32514;
constexpr WORD IDI_EXCLAMATION = 32515;
constexpr WORD IDI_ASTERISK = 32516;
constexpr WORD IDI_ERROR = IDI_HAND;
constexpr WORD IDI_WARNING = IDI_EXCLAMATION;
constexpr WORD IDI_INFORMATION = IDI_ASTERISK;

namespace detail {

// The image of a stock icon; none for any other number.
std::optional<TIconImage> StockIconImage(WORD id);

} // namespace detail
