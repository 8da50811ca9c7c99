/*
 * Reads a form's saved placement, can halve values that go past the screen, fits the result
 * against the current bounds, and applies it to the form and, as fractions of the screen, to the
 * elastic form. SteppedAside shifts a placement whose corner matches an occupied one by Step on
 * each axis.
 */
#include "player/recording/ElasticPlacement.h"

#include "cdcommon/VelmorinSettings.h"
#include "controls/ElastFrm.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/Screen.h"

#include <algorithm>

namespace {

int32_t HalvedBeyond(int32_t Pixels, int32_t ScreenSize)
{
    // Example: a stored width of 3000 on a 1920-pixel screen becomes 1500, while 1900 stays.
    return Pixels > ScreenSize ? Pixels / 2 : Pixels;
}

} // namespace

void ApplyStoredPlacement(TForm& Form, TElasticForm& Elastic, TCustomIniFile& Ini, const std::string& Section,
                          bool HalveBeyondScreen)
{
    const int32_t ScreenWidth = Screen->Width();
    const int32_t ScreenHeight = Screen->Height();
    const TPlacement Current{Form.Left(), Form.Top(), Form.Width(), Form.Height()};
    TPlacement Stored = ReadPlacement(Ini, Section, kWindowPlacement, Current, ScreenWidth, ScreenHeight);
    if (HalveBeyondScreen)
        Stored = {HalvedBeyond(Stored.Left, ScreenWidth), HalvedBeyond(Stored.Top, ScreenHeight),
                  HalvedBeyond(Stored.Width, ScreenWidth), HalvedBeyond(Stored.Height, ScreenHeight)};
    ApplyPlacement(Form, Elastic, FitPlacement(Stored, Current));
}

void ApplyPlacement(TForm& Form, TElasticForm& Elastic, const TPlacement& Placement)
{
    const double Across = Screen->Width();
    const double Down = Screen->Height();
    // Example: Left 480 on a 1920-wide screen is stored as 0.25.
    Elastic.SetStoredPlacement(Placement.Left / Across, Placement.Top / Down, Placement.Width / Across,
                               Placement.Height / Down);
    Form.SetBounds(Placement.Left, Placement.Top, Placement.Width, Placement.Height);
}

TPlacement SteppedAside(const TPlacement& Placement, const TPlacement& Occupied, int32_t Step, int32_t ScreenWidth,
                        int32_t ScreenHeight)
{
    if (Placement.Left != Occupied.Left || Placement.Top != Occupied.Top)
        return Placement;
    const auto Stepped = [Step](int32_t Start, int32_t Size, int32_t ScreenSize) {
        // The placement moves forward when the window still fits, otherwise back, clamped at 0.
        // Start 1800, size 200 and step 20 on a 1920 screen gives 1780; start 10 with size 1910
        // gives 0.
        return Start + Size + Step <= ScreenSize ? Start + Step : std::max(0, Start - Step);
    };
    return {Stepped(Placement.Left, Placement.Width, ScreenWidth),
            Stepped(Placement.Top, Placement.Height, ScreenHeight), Placement.Width, Placement.Height};
}
