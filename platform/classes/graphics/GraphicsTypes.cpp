/*
 * Converts colours between their TColor values, RGB, names and text. Named colours come from one
 * table that is used in both directions. Anything without a name is shown and read as a number.
 */
#include "platform/classes/graphics/GraphicsTypes.h"

#include "platform/classes/core/Identifiers.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/SysColors.h"

#include <cstdio>

namespace {

// Pairs each named TColor with its identifier; ColorToIdent and IdentToColor both search this one
// table.
constexpr TIdentEntry<TColor> ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
};

} // namespace

COLORREF ColorToRGB(TColor color)
{
    // Negative values are system colours whose low byte is the GetSysColor index, so they resolve
    // to the current setting. Other values keep only their low 24 bits, so 0x020000FF gives
    // 0x0000FF.
    return color < 0 ? GetSysColor(color & 0xFF) : COLORREF(color) & 0xFFFFFF;
}

bool ColorToIdent(TColor color, std::string& ident)
{
    return ValueToIdent<TColor>(ColorNames, color, ident);
}

bool IdentToColor(const std::string& ident, TColor& color)
{
    return IdentToValue<TColor>(ColorNames, ident, color);
}

std::string ColorToString(TColor color)
{
    std::string ident;
    if (ColorToIdent(color, ident))
        return ident;
    char text[16];
    // Unnamed colours become "$" followed by eight hex digits, so 255 gives "$000000FF". A
    // negative value shows its two's-complement bits.
    std::snprintf(text, sizeof(text), "$%.8X", uint32_t(color));
    return text;
}

TColor StringToColor(const std::string& text)
{
    TColor color;
    if (IdentToColor(text, color))
        return color;
    // Text that is not a colour name is handed to StrToInt to be read as a number.
    return StrToInt(text);
}
