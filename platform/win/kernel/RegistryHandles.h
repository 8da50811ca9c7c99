// Registry key handles. An opened key is a handle of the process's handle
// table (HandleTable.h), so it is never reused. The six predefined roots are
// handles too; each names a fixed key of the stored registry, as Windows 95
// arranges them: HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes,
// HKEY_CURRENT_USER is HKEY_USERS\.Default and HKEY_CURRENT_CONFIG is
// HKEY_LOCAL_MACHINE\Config\0001.
#pragma once

#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/WinTypes.h"

#include <optional>

using REGSAM = DWORD;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

struct RegistryHandle {
    TRegistryPath path;
    REGSAM access = KEY_ALL_ACCESS;
};

// The key of an open or predefined handle.
std::optional<RegistryHandle> FindRegistryHandle(HKEY key);
HKEY OpenRegistryHandle(RegistryHandle handle);
// False for a handle that is no open key (a predefined root is never closed).
bool CloseRegistryHandle(HKEY key);
// Makes the keys of the predefined roots in the document when missing.
void AddRegistryRootKeys(RegistryDocument& document);
