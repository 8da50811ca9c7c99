// A message on the X server for a program whose start failed before its
// machine and windows exist (a machine folder that can't be used): a plain X
// window with the caption, the text and an OK button, drawn with the
// server's own font. It needs nothing of the platform layer but Xlib.
#pragma once

#include <string>

// Shows the message and waits until the user clicks OK, presses Enter,
// Escape or Space, or closes the window. False, at once, when the display
// (empty name: $DISPLAY) can't be opened.
bool ShowX11Message(const std::string& displayName, const std::string& caption, const std::string& text);
