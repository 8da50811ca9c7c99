// The stored placement of a window that an elastic form scales: the window's
// keys Left, Top, Width and Height in its section of "Velmorin.ini".
#pragma once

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
