// The Windows way of handing a text to a caller's buffer of `size` characters:
// when the text and its terminating NUL fit, it is copied and its length
// (without the NUL) is returned; otherwise the buffer is left as it was and the
// size needed (with the NUL) is returned.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

DWORD TextToBuffer(const std::string& text, char* buffer, DWORD size);
