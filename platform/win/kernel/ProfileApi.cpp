/*
 * Implements the profile calls on ReadProfileFile and EditProfileFile, which hand each call the
 * file's parsed IniDocument under the cache lock. Reads copy a value or a NUL-separated list from
 * it into the caller's buffer. Writes run an edit that may return false to refuse, and Succeeded
 * turns the resulting error into a BOOL and the last error. The WIN.INI calls pass that name
 * through.
 */
#include "platform/win/kernel/ProfileApi.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/ProfileFile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* WinIni = "WIN.INI";

std::string FileNameOf(const char* fileName)
{
    return fileName ? fileName : WinIni;
}

// A null or zero-sized buffer gets nothing; otherwise the text is cut to size - 1, so "hello" in 4
// bytes gives "hel" and 3.
DWORD CopyString(const std::string& text, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Each item keeps its NUL and the list gets one more. For example {"ab","cd"} is "ab\0cd\0", which
// fits in 7 bytes and returns 6; in 5 bytes "ab\0" plus two NULs is kept and 3 is returned.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string list;
    for (const std::string& item : items)
        list.append(item).push_back('\0');
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list wrote only buffer[0]; size is at least 2 here, so the second NUL fits.
        buffer[1] = list.empty() ? '\0' : buffer[1]; // an empty list still ends in two NULs
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The walk stops at the first empty string, so the closing double NUL ends it and a list that
// starts with a NUL has no items.
std::vector<std::string> SplitList(const char* lines)
{
    std::vector<std::string> items;
    for (const char* item = lines; *item; item += std::strlen(item) + 1)
        items.emplace_back(item);
    return items;
}

BOOL Succeeded(DWORD error)
{
    if (error == ERROR_SUCCESS)
        return TRUE;
    SetLastError(error);
    return FALSE;
}

// "-0x10" skips the sign and the prefix, reads 16 and returns 0 - 16 as UINT, 4294967280; "12ab"
// stops at "a" and gives 12.
UINT ParseProfileInt(const std::string& text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    unsigned base = 10;
    if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    UINT value = 0; // wraps modulo 2^32, as the 32-bit result does
    for (; at < text.size(); ++at) {
        const char c = text[at];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD GetPrivateProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* returnedString,
                               DWORD size, const char* fileName)
{
    // ReadProfileFile's error is dropped: an unreadable file has already been read as an empty
    // document, so the default or an empty list comes back.
    DWORD copied = 0;
    ReadProfileFile(FileNameOf(fileName), [&](const IniDocument& document) {
        if (!appName)
            copied = CopyList(document.SectionNames(), returnedString, size);
        else if (!keyName)
            copied = CopyList(document.KeyNames(appName), returnedString, size);
        else
            copied = CopyString(document.Value(appName, keyName).value_or(defaultValue ? defaultValue : ""),
                                returnedString, size);
    });
    return copied;
}

UINT GetPrivateProfileIntA(const char* appName, const char* keyName, int32_t defaultValue, const char* fileName)
{
    std::string value;
    if (appName && keyName)
        ReadProfileFile(FileNameOf(fileName),
                        [&](const IniDocument& document) { value = document.Value(appName, keyName).value_or(""); });
    // A null section or key skips the file, and a missing key and an empty value both give
    // defaultValue as a UINT (-1 gives 4294967295).
    return value.empty() ? static_cast<UINT>(defaultValue) : ParseProfileInt(value);
}

BOOL WritePrivateProfileStringA(const char* appName, const char* keyName, const char* value, const char* fileName)
{
    // Without a section only the all-null call is accepted, and it succeeds without touching the
    // file.
    if (!appName) {
        if (keyName || value)
            return Succeeded(ERROR_INVALID_PARAMETER);
        return TRUE;
    }
    // Only SetValue can refuse; EditProfileFile reports its false as ERROR_INVALID_PARAMETER.
    return Succeeded(EditProfileFile(FileNameOf(fileName), [&](IniDocument& document) {
        if (!keyName)
            document.EraseSection(appName);
        else if (!value)
            document.DeleteKey(appName, keyName);
        else
            return document.SetValue(appName, keyName, value);
        return true;
    }));
}

DWORD GetPrivateProfileSectionA(const char* appName, char* returnedString, DWORD size, const char* fileName)
{
    DWORD copied = 0;
    // With no section nothing is read, yet the buffer still gets an empty list and 0 is returned.
    if (appName)
        ReadProfileFile(FileNameOf(fileName), [&](const IniDocument& document) {
            copied = CopyList(document.SectionEntries(appName), returnedString, size);
        });
    else
        CopyList({}, returnedString, size);
    return copied;
}

BOOL WritePrivateProfileSectionA(const char* appName, const char* lines, const char* fileName)
{
    if (!appName)
        return Succeeded(ERROR_INVALID_PARAMETER);
    return Succeeded(EditProfileFile(FileNameOf(fileName), [&](IniDocument& document) {
        // Null lines erase the section; otherwise ReplaceSection may refuse the split lines, which
        // fails the whole write.
        if (lines)
            return document.ReplaceSection(appName, SplitList(lines));
        document.EraseSection(appName);
        return true;
    }));
}

DWORD GetPrivateProfileSectionNamesA(char* returnedBuffer, DWORD size, const char* fileName)
{
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, returnedBuffer, size, fileName);
}

DWORD GetProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* returnedString,
                        DWORD size)
{
    return GetPrivateProfileStringA(appName, keyName, defaultValue, returnedString, size, WinIni);
}

BOOL WriteProfileStringA(const char* appName, const char* keyName, const char* value)
{
    return WritePrivateProfileStringA(appName, keyName, value, WinIni);
}

UINT GetProfileIntA(const char* appName, const char* keyName, int32_t defaultValue)
{
    return GetPrivateProfileIntA(appName, keyName, defaultValue, WinIni);
}
