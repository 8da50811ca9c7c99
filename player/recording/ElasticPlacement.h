// The stored placement of a window that an elastic form scales: the window's
// keys Left, Top, Width and Height in its section of "Velmorin.ini".
#pragma once

#include "cdcommon/VelmorinSettings.h"

#include <string>

class TCustomIniFile;
class TElasticForm;
class TForm;

// Reads the placement (the current bounds where a key is missing), halves a
// part beyond the screen when HalveBeyondScreen (a left or width above the
// screen's width, a top or height above its height), fits it to the screen,
// sets it as the form's bounds and hands it to the elastic form as the
// placement of the first show.
void ApplyStoredPlacement(TForm& Form, TElasticForm& Elastic, TCustomIniFile& Ini, const std::string& Section,
                          bool HalveBeyondScreen);

// Sets the form's bounds and hands them to the elastic form as the placement
// of the first show.
void ApplyPlacement(TForm& Form, TElasticForm& Elastic, const TPlacement& Placement);

// The placement moved by Step down and right (up or left where the screen
// would end) when its top-left corner is Occupied's, so that a window never
// opens exactly over another; else the placement as it is.
TPlacement SteppedAside(const TPlacement& Placement, const TPlacement& Occupied, int32_t Step, int32_t ScreenWidth,
                        int32_t ScreenHeight);
