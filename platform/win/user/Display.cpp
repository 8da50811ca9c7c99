/*
 * Keeps the installed display in one pointer, null until installed.
 */
#include "platform/win/user/Display.h"

namespace {

TDisplay* installed = nullptr;

} // namespace

void InstallDisplay(TDisplay* display)
{
    installed = display;
}

TDisplay* CurrentDisplay()
{
    return installed;
}
