/*
 * Picks the X display when DISPLAY is set and non-empty, otherwise the headless one, and installs
 * it for the scope's lifetime.
 */
#include "platform/display/DisplayChoice.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"

#include <cstdlib>

std::unique_ptr<TDisplay> OpenDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name && *name)
        return std::make_unique<TX11Display>(name);
    return std::make_unique<THeadlessDisplay>();
}

TDisplayScope::TDisplayScope() : display_(OpenDisplay())
{
    InstallDisplay(display_.get());
}

TDisplayScope::~TDisplayScope()
{
    // Uninstalled before display_ is destroyed.
    InstallDisplay(nullptr);
}
