// The private-profile functions. A null file name means WIN.INI; a bare file
// name lies in the Windows folder (see ProfileFile.h for sharing and atomic
// replacement).
//
// Strings are copied into the caller's buffer of size bytes, cut to size - 1
// characters and NUL-terminated; the result is the number of characters
// copied. Lists (section names, key names, section lines) are NUL-separated
// with one more NUL at the end; a list that does not fit is cut, ends in two
// NULs, and gives size - 2.
//
// A write whose section, key or value would make another line, key or section
// in the file (a CR or LF anywhere, "=" in a key, "]" in a section name) is
// refused: it returns FALSE with ERROR_INVALID_PARAMETER and the file stays as
// it was.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

// A null section lists the section names, a null key the section's key names;
// otherwise the key's value (trimmed, one pair of matching quotes removed) or
// the default (a null default is "").
DWORD GetPrivateProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* returnedString,
                               DWORD size, const char* fileName);
// The value as an integer: an optional sign, then decimal digits or "0x" and
// hexadecimal digits, up to the first other character (no digits give 0). A
// missing or empty value gives the default.
UINT GetPrivateProfileIntA(const char* appName, const char* keyName, int32_t defaultValue, const char* fileName);
// Writes value verbatim. A null value deletes the key, a null key erases the
// section; all three null succeeds at once (the file is always up to date).
BOOL WritePrivateProfileStringA(const char* appName, const char* keyName, const char* value, const char* fileName);
// The section's key lines as "name=value".
DWORD GetPrivateProfileSectionA(const char* appName, char* returnedString, DWORD size, const char* fileName);
// Replaces the section's lines by the NUL-separated, double-NUL-terminated
// lines given (a null list erases the section).
BOOL WritePrivateProfileSectionA(const char* appName, const char* lines, const char* fileName);
DWORD GetPrivateProfileSectionNamesA(char* returnedBuffer, DWORD size, const char* fileName);

// The same on WIN.INI.
DWORD GetProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* returnedString,
                        DWORD size);
BOOL WriteProfileStringA(const char* appName, const char* keyName, const char* value);
UINT GetProfileIntA(const char* appName, const char* keyName, int32_t defaultValue);
