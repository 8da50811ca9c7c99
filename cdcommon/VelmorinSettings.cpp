/*
 * Reads and writes the settings file's typed keys. Boolean and string settings go straight through
 * the INI object, with the default each setting carries. A window placement is stored as four
 * fractions of the screen size. ReadPlacement turns the fractions back into pixels and keeps the
 * current value for any missing key. FitPlacement can then pull the result into the work area, and
 * WritePlacement stores a placement with the same keys that ReadPlacement reads.
 */
#include "cdcommon/VelmorinSettings.h"

#include "cdcommon/Misc.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/user/SystemMetrics.h"

#include <algorithm>
#include <cmath>

bool ReadSetting(TCustomIniFile& Ini, const TBoolSetting& Setting)
{
    return Ini.ReadBool(Setting.Section, Setting.Ident, Setting.Default);
}

void WriteSetting(TCustomIniFile& Ini, const TBoolSetting& Setting, bool Value)
{
    Ini.WriteBool(Setting.Section, Setting.Ident, Value);
}

std::string ReadSetting(TCustomIniFile& Ini, const TStringSetting& Setting)
{
    return Ini.ReadString(Setting.Section, Setting.Ident, Setting.Default);
}

void WriteSetting(TCustomIniFile& Ini, const TStringSetting& Setting, const std::string& Value)
{
    Ini.WriteString(Setting.Section, Setting.Ident, Value);
}

std::string InstanceKeyOf(char Letter)
{
    return std::string(1, Letter) + ":";
}

std::string PlacementFractionText(int32_t Pixels, int32_t ScreenSize)
{
    // A screen size of zero or below writes a fraction of 0 instead of dividing by it; 200 pixels
    // on a screen 800 wide gives 0.25.
    const long double fraction = ScreenSize > 0 ? static_cast<long double>(Pixels) / ScreenSize : 0.0L;
    return ShortExponentText(fraction);
}

int32_t PlacementPixels(const std::string& Text, int32_t ScreenSize)
{
    // The fraction times the screen size is rounded by nearbyint in the current rounding mode, so
    // " 2.5E-0001" on a 1024-pixel screen gives 256.
    return SaturatedInt32(std::nearbyint(StrToFloatLenient(Text) * ScreenSize));
}

namespace {

// One axis of a placement or of the work area.
struct TSpan {
    int32_t Start;
    int32_t Size;
};

// A size below Minimum becomes CurrentSize; the size is then cut to the
// area's and the start moved so the span lies within the area.
TSpan FitSpan(TSpan Span, int32_t CurrentSize, TSpan Area, int32_t Minimum)
{
    // Only a size that is too small is replaced; CurrentSize may itself be small, and the clamp
    // below lifts it.
    if (Span.Size < Minimum)
        Span.Size = CurrentSize;
    // The lower bound is min(Minimum, Area.Size), so the clamp's bounds stay ordered even when the
    // work area is narrower than the smallest window.
    Span.Size = std::clamp(Span.Size, std::min(Minimum, Area.Size), Area.Size);
    // Since Size is now at most Area.Size, the upper bound is never below Area.Start. For example,
    // area {0, 1024} and span {900, 300} give start 724.
    Span.Start = std::clamp(Span.Start, Area.Start, Area.Start + Area.Size - Span.Size);
    return Span;
}

int32_t ReadPlacementPart(TCustomIniFile& Ini, const std::string& Section, const char* Ident, int32_t Current,
                          int32_t ScreenSize)
{
    // A missing key keeps the current value as it is, not as its two-digit
    // fraction would give it back.
    if (!Ini.ValueExists(Section, Ident))
        return Current;
    // The key exists here, so the empty default is never what gets converted.
    return PlacementPixels(Ini.ReadString(Section, Ident, ""), ScreenSize);
}

} // namespace

TPlacement ReadPlacement(TCustomIniFile& Ini, const std::string& Section, const TPlacementKeys& Keys,
                         const TPlacement& Current, int32_t ScreenWidth, int32_t ScreenHeight)
{
    TPlacement placement;
    placement.Left = ReadPlacementPart(Ini, Section, Keys.Left, Current.Left, ScreenWidth);
    placement.Top = ReadPlacementPart(Ini, Section, Keys.Top, Current.Top, ScreenHeight);
    placement.Width = ReadPlacementPart(Ini, Section, Keys.Width, Current.Width, ScreenWidth);
    placement.Height = ReadPlacementPart(Ini, Section, Keys.Height, Current.Height, ScreenHeight);
    return placement;
}

TPlacement FitPlacement(const TPlacement& Placement, const TPlacement& Current)
{
    RECT Area;
    // The work area is the primary screen's desktop less any taskbars.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Area, 0);
    // SM_CXMINTRACK and SM_CYMINTRACK are the smallest width and height the user can drag a window
    // to.
    const TSpan Across = FitSpan({Placement.Left, Placement.Width}, Current.Width, {Area.left, Area.right - Area.left},
                                 GetSystemMetrics(SM_CXMINTRACK));
    const TSpan Down = FitSpan({Placement.Top, Placement.Height}, Current.Height, {Area.top, Area.bottom - Area.top},
                               GetSystemMetrics(SM_CYMINTRACK));
    return TPlacement{Across.Start, Down.Start, Across.Size, Down.Size};
}

void WritePlacement(TCustomIniFile& Ini, const std::string& Section, const TPlacementKeys& Keys,
                    const TPlacement& Placement, int32_t ScreenWidth, int32_t ScreenHeight)
{
    Ini.WriteString(Section, Keys.Left, PlacementFractionText(Placement.Left, ScreenWidth));
    Ini.WriteString(Section, Keys.Top, PlacementFractionText(Placement.Top, ScreenHeight));
    Ini.WriteString(Section, Keys.Width, PlacementFractionText(Placement.Width, ScreenWidth));
    Ini.WriteString(Section, Keys.Height, PlacementFractionText(Placement.Height, ScreenHeight));
}
