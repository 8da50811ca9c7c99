/*
 * Both functions answer as if no help control exists: false, and 0.
 */
#include "controls/HtmlHelp.h"

bool HtmlHelpAvailable()
{
    return false;
}

HWND HtmlHelpA(HWND, const char*, UINT, DWORD)
{
    return 0;
}
