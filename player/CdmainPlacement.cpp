/*
 * Saves the main window's bounds to the settings file on each resize once the form is ready, and
 * on show reads them back, shrinks values that overrun the screen and fits the result on the
 * screen before applying it. FormShow clears formReady_ first, so the resizes that its own
 * SetBounds causes return early and do not write over the placement being restored.
 */
#include "player/Cdmain.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"

#include <cmath>
#include <utility>

void TCDMainFrm::FormResize(TObject*)
{
    if (!formReady_ || Application->Terminated())
        return;
    TIniFile Ini(kVelmorinIni);
    WritePlacement(Ini, kGlobalSection, kMainPlacement, {Left(), Top(), Width(), Height()}, Screen->Width(),
                   Screen->Height());
}

void TCDMainFrm::FormShow(TObject*)
{
    formReady_ = false;
    ClearDisplay();
    const int32_t ScreenWidth = Screen->Width();
    const int32_t ScreenHeight = Screen->Height();
    TIniFile Ini(kVelmorinIni);
    TPlacement Placement = ReadPlacement(Ini, kGlobalSection, kMainPlacement, {Left(), Top(), Width(), Height()},
                                         ScreenWidth, ScreenHeight);
    for (auto [Value, Limit] : {std::pair{&Placement.Left, ScreenWidth}, std::pair{&Placement.Width, ScreenWidth},
                                std::pair{&Placement.Height, ScreenHeight}}) {
        // A left, width or height larger than the screen is halved once: a width of 3000 on a
        // 1920-wide screen becomes 1500, and FitPlacement then deals with what is still too large.
        if (*Value > Limit)
            *Value /= 2;
    }
    // A top below the screen: the window goes to the top.
    if (Placement.Top > ScreenHeight)
        Placement.Top = int32_t(std::nearbyint(double(Top()) / ScreenHeight));
    // Whatever the file says, the window fits on the screen.
    Placement = FitPlacement(Placement, {Left(), Top(), Width(), Height()});
    SetBounds(Placement.Left, Placement.Top, Placement.Width, Placement.Height);
    Invalidate();
}
