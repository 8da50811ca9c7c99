#include "platform/display/DisplayChoice.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<TDisplay> OpenDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name && *name) {
        try {
            return std::make_unique<TX11Display>(name);
        } catch (const Exception& E) {
            std::fprintf(stderr, "%s; the windows are not shown.\n", E.Message().c_str());
        }
    }
    return std::make_unique<THeadlessDisplay>();
}

TDisplayScope::TDisplayScope() : display_(OpenDisplay())
{
    InstallDisplay(display_.get());
}

TDisplayScope::~TDisplayScope()
{
    InstallDisplay(nullptr);
}
