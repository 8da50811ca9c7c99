// What a user can't see or reach on a shown form: the form past the screen,
// a control outside its parent's client area, a button out of sight. Controls
// inside a scrolling container are reached by scrolling and are left out.
#pragma once

#include "platform/classes/Form.h"

#include <string>
#include <vector>

// One line per fault, naming the control and the rectangles; empty when the
// form is whole on a screen of Screen's size.
std::vector<std::string> LayoutFaults(TCustomForm& Form, RECT Screen);
