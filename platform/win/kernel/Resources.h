// Resources of a module: pictures, cursors, form files, string tables and the
// like, found by type and name. A program's own resources are embedded at
// build time (see docs/RESOURCES.md) and registered for HInstance before main
// runs; tests register modules of their own under other handles.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The running program's own module.
constexpr HINSTANCE HInstance = 0x00400000u;

// Standard resource types.
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_RCDATA = 10;
constexpr WORD RT_VERSION = 16;

// A resource type or name: an integer id or a text. Texts match without
// regard to case, and the text "#123" is the id 123, as Windows had it.
class TResourceName {
public:
    TResourceName(WORD id) : FIsId(true), FId(id) {}
    TResourceName(const char* text);
    TResourceName(const std::string& text) : TResourceName(text.c_str()) {}

    bool IsId() const { return FIsId; }
    WORD Id() const { return FId; }
    // The name's text in upper case; empty for an id.
    const std::string& Text() const { return FText; }

    bool operator==(const TResourceName& other) const = default;

private:
    bool FIsId = false;
    WORD FId = 0;
    std::string FText;
};

// An integer resource id, for names and types given by number.
constexpr WORD MAKEINTRESOURCEA(WORD id)
{
    return id;
}

// One resource of a module. Data is not copied: it must stay valid while the
// module is registered (embedded resources are static data).
struct TResourceEntry {
    TResourceName Type;
    TResourceName Name;
    std::span<const uint8_t> Data;
};

// Registers (or replaces) the resources of a module.
void RegisterResourceModule(HINSTANCE module, const std::vector<TResourceEntry>& entries);
// Forgets a module; its resource handles become unknown.
void UnregisterResourceModule(HINSTANCE module);

// Finds a resource; 0 with ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND when the module has none such, and with
// ERROR_RESOURCE_DATA_NOT_FOUND when the module has no resources at all.
HRSRC FindResourceA(HMODULE module, const TResourceName& name, const TResourceName& type);
// The data handle of a found resource; 0 when the handle is not the module's.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes, read-only; nullptr for an unknown handle.
const void* LockResource(HGLOBAL data);
// The resource's size in bytes; 0 for an unknown handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources live as long as their module; freeing does nothing (FALSE).
BOOL FreeResource(HGLOBAL data);

// Copies string `id` of the module's string tables into buffer (at most
// bufferMax - 1 characters and a NUL) and gives the number of characters
// copied; 0 when there is no such string.
int32_t LoadStringA(HINSTANCE module, UINT id, char* buffer, int32_t bufferMax);
