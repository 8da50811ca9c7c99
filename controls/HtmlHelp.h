// The binding to the HTML help control ("HHCtrl.OCX"). The machine carries
// no HTML help control, so the binding finds no entry point: every call does
// nothing and answers 0, which the program tolerates.
#pragma once

#include "platform/win/kernel/WinTypes.h"

// Shows the topic of the context number in Data.
constexpr UINT HH_HELP_CONTEXT = 15;

// Whether the control's HtmlHelpA entry point was found.
bool HtmlHelpAvailable();

// HtmlHelpA's answer, or 0 without calling anything when it is missing.
HWND HtmlHelpA(HWND Caller, const char* File, UINT Command, DWORD Data);
