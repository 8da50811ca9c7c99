/*
 * Copies a text and its NUL into a caller's buffer only when both fit; a 5-character text needs
 * size 6.
 */
#include "platform/win/kernel/BufferText.h"

#include <cstring>

DWORD TextToBuffer(const std::string& text, char* buffer, DWORD size)
{
    const auto length = static_cast<DWORD>(text.size());
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}
