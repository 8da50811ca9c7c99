#include "player/recording/ElasticPlacement.h"

#include "controls/ElastFrm.h"
#include "platform/classes/Application.h"
#include "platform/classes/Form.h"
#include "platform/classes/Screen.h"
#include "player/shared/VelmorinSettings.h"

namespace {

int32_t HalvedBeyond(int32_t Pixels, int32_t ScreenSize)
{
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
    const TPlacement Fitted = FitPlacement(Stored, Current);
    const double Across = ScreenWidth;
    const double Down = ScreenHeight;
    Elastic.SetStoredPlacement(Fitted.Left / Across, Fitted.Top / Down, Fitted.Width / Across, Fitted.Height / Down);
    Form.SetBounds(Fitted.Left, Fitted.Top, Fitted.Width, Fitted.Height);
}
