// The registry functions over the machine's shared registry (RegistryStore.h,
// handles and roots in RegistryHandles.h). Each returns a Windows error code:
// ERROR_INVALID_HANDLE for a handle that is not open, ERROR_KEY_DELETED for a
// key deleted since it was opened, ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_MORE_DATA (with the size needed) for a buffer too small,
// ERROR_NO_MORE_ITEMS past the last key or value, ERROR_ACCESS_DENIED for a
// value written through a key opened without KEY_SET_VALUE.
//
// Subkey paths separate names with "\"; empty names (a leading or doubled
// "\") are skipped. A null or empty value name is the key's default value.
// Deleting a key deletes everything below it, as Windows 95 did; on a machine
// of the NT kind a key with subkeys is refused with ERROR_ACCESS_DENIED.
#pragma once

#include "platform/win/kernel/FileTimes.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM desired, HKEY* result);
LONG RegOpenKeyA(HKEY key, const char* subKey, HKEY* result);
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* className, DWORD options, REGSAM desired,
                     const void* securityAttributes, HKEY* result, DWORD* disposition);
LONG RegCreateKeyA(HKEY key, const char* subKey, HKEY* result);
LONG RegCloseKey(HKEY key);
// Every change is on disk when its call returns, so this only checks the handle.
LONG RegFlushKey(HKEY key);
LONG RegDeleteKeyA(HKEY key, const char* subKey);

// A null data pointer asks for the size (and type) only.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueA(HKEY key, const char* valueName);

// Names are counted in characters, the terminating NUL included on the way in
// and left out on the way out. Keys and values come in the order they were made.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, char* className,
                   DWORD* classSize, FILETIME* lastWriteTime);
LONG RegEnumKeyA(HKEY key, DWORD index, char* name, DWORD nameSize);
LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);
LONG RegQueryInfoKeyA(HKEY key, char* className, DWORD* classSize, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
                      DWORD* maxValueLength, DWORD* securityDescriptorSize, FILETIME* lastWriteTime);

// The installer's numbering of the roots: 0 HKEY_CLASSES_ROOT,
// 1 HKEY_CURRENT_CONFIG, 2 HKEY_CURRENT_USER, 3 HKEY_DYN_DATA,
// 4 HKEY_LOCAL_MACHINE, 5 HKEY_USERS. Another number gives 0, no key.
HKEY RegistryRootOfNumber(int32_t number);
// The number of a root, or defaultNumber for any other handle.
int32_t RegistryRootNumber(HKEY root, int32_t defaultNumber);
