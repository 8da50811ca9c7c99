// "BROWSEAVI", the lookup form's busy animation, drawn for this project: a
// compact disc on the button face whose light reflection turns once in 30
// frames at 15 frames a second; frame 13 is the still.
#pragma once

#include "tools/AviWriter/AviWriter.h"

TAviClipSpec BrowseAnimation();
