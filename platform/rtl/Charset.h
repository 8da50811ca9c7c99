// Text of the system is Windows-1252; the host speaks UTF-8 (file names,
// fonts, window titles). These two conversions are the only crossing.
//
// Windows-1252 -> UTF-8 is total: the five bytes that code page leaves
// undefined (0x81 0x8D 0x8F 0x90 0x9D) become the C1 controls of the same
// number, so every byte string survives the round trip unchanged.
//
// UTF-8 -> Windows-1252: a character with no Windows-1252 form becomes "?";
// a byte that does not start a well-formed UTF-8 sequence is taken as a
// Windows-1252 byte of its own, so text that is not UTF-8 (an old host file
// name) still converts to something stable.
#pragma once

#include <string>

std::string Win1252ToUtf8(const std::string& text);
std::string Utf8ToWin1252(const std::string& text);

// One character at a time: the code point of a Windows-1252 byte, and the
// byte of a code point ("?" when it has no Windows-1252 form).
char32_t CodePointOf(unsigned char byte);
char Win1252Of(char32_t cp);
