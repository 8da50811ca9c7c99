// What a user can't see or reach on a shown form: the form past the screen,
// a control outside its parent's client area, a button out of sight, windowed
// controls covering each other. Controls inside a scrolling container are
// reached by scrolling and may lie past its client area; what they hold may
// not lie past theirs.
#pragma once

#include "platform/classes/controls/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One line per fault, naming the control and the rectangles; empty when the
// form is whole on a screen of Screen's size.
std::vector<std::string> LayoutFaults(TCustomForm& Form, RECT Screen);

// Shows the form, fails the test once for each fault on a screen of Screen's
// size, and hides it again.
void ExpectWholeOnScreen(TCustomForm& Form, SIZE Screen);

// The screen sizes users have most: 800 x 600, 1024 x 768, 1280 x 1024.
inline constexpr SIZE CommonScreenSizes[] = {{800, 600}, {1024, 768}, {1280, 1024}};
// A parameterized test's name for its screen size, "1024x768".
std::string ScreenSizeName(const ::testing::TestParamInfo<SIZE>& Info);
