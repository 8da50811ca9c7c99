/*
 * Keeps one process-wide table of registered modules under a mutex, giving each resource entry a
 * handle from a counter that only grows. FindResourceA scans a module's entries in registration
 * order, matching the type first and then the name. LoadResource checks that the handle belongs to
 * the module and returns that same handle as the data handle, which LockResource then turns into
 * the entry's bytes. LoadStringA builds on this: it finds the string block named by StringBlockOf
 * and takes the string out with StringOfBlock.
 */
#include "platform/win/kernel/Resources.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/StringTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// "#123" names the id 123; anything else is no number.
std::optional<WORD> NumberedName(const std::string& text)
{
    // "#" plus one to five digits: "#65535" passes, and "#65536" passes this check but fails the
    // range check below. Five digits can't overflow the uint32_t.
    if (text.size() < 2 || text.size() > 6 || text[0] != '#')
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<WORD>(value);
}

// Module lets Lookup reject a known handle that is passed with another module.
struct TRegisteredResource {
    HINSTANCE Module = 0;
    std::span<const uint8_t> Data;
};

// Handles[i] is the handle of Entries[i]; Find depends on the two staying parallel.
struct TModuleResources {
    std::vector<TResourceEntry> Entries;
    std::vector<HRSRC> Handles;
};

// Every registered module and every resource handle. Handles are never
// reused, so a handle of an unregistered module stays unknown.
class TResourceRegistry {
public:
    static TResourceRegistry& Instance()
    {
        static TResourceRegistry registry;
        return registry;
    }

    void Register(HINSTANCE module, const std::vector<TResourceEntry>& entries)
    {
        std::lock_guard guard(FLock);
        // Forgetting first drops the module's old handles, so handles issued before a
        // re-registration become unknown.
        Forget(module);
        TModuleResources& resources = FModules[module];
        resources.Entries = entries;
        for (const TResourceEntry& entry : entries) {
            // Handles start at 1 and are never reused, so 0 stays the "not found" value.
            const HRSRC handle = FNextHandle++;
            resources.Handles.push_back(handle);
            FHandles[handle] = {module, entry.Data};
        }
    }

    void Unregister(HINSTANCE module)
    {
        std::lock_guard guard(FLock);
        Forget(module);
    }

    HRSRC Find(HINSTANCE module, const TResourceName& name, const TResourceName& type)
    {
        std::lock_guard guard(FLock);
        const auto found = FModules.find(module);
        if (found == FModules.end()) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return 0;
        }
        const TModuleResources& resources = found->second;
        bool typeSeen = false;
        // With duplicate entries, the first one registered wins. typeSeen picks the error: a
        // module holding only RT_BITMAP entries gives TYPE_NOT_FOUND for RT_STRING, and
        // NAME_NOT_FOUND for a missing bitmap name.
        for (size_t i = 0; i < resources.Entries.size(); ++i) {
            // The defaulted == compares the id flag, the id and the upper-cased text, so text
            // names match without regard to case.
            if (!(resources.Entries[i].Type == type))
                continue;
            typeSeen = true;
            if (resources.Entries[i].Name == name)
                return resources.Handles[i];
        }
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }

    // The registered resource of a handle, when the handle is known (and,
    // when a module is given, belongs to that module).
    std::optional<TRegisteredResource> Lookup(HRSRC handle, std::optional<HINSTANCE> module)
    {
        std::lock_guard guard(FLock);
        const auto found = FHandles.find(handle);
        if (found == FHandles.end() || (module && found->second.Module != *module))
            return std::nullopt;
        // Returned by value, so the caller can use it after the lock is released; the span still
        // points at the module's data.
        return found->second;
    }

private:
    void Forget(HINSTANCE module)
    {
        const auto found = FModules.find(module);
        if (found == FModules.end())
            return;
        for (HRSRC handle : found->second.Handles)
            FHandles.erase(handle);
        FModules.erase(found);
    }

    std::mutex FLock;
    std::map<HINSTANCE, TModuleResources> FModules;
    std::map<HRSRC, TRegisteredResource> FHandles;
    HRSRC FNextHandle = 1;
};

// The resource of a handle passed with its module; the handle only counts
// when it belongs to that module.
std::optional<TRegisteredResource> ResourceOf(HMODULE module, HRSRC resource)
{
    // Passing the module makes Lookup check ownership, not just that the handle exists.
    auto found = TResourceRegistry::Instance().Lookup(resource, module);
    if (!found)
        SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

} // namespace

TResourceName::TResourceName(const char* text)
{
    // Null becomes an empty text, which is no numbered name, so it gives an empty text name.
    const std::string name = text ? text : "";
    if (const std::optional<WORD> id = NumberedName(name)) {
        FIsId = true;
        FId = *id;
    } else {
        FText = AnsiUpperCase(name);
    }
}

void RegisterResourceModule(HINSTANCE module, const std::vector<TResourceEntry>& entries)
{
    TResourceRegistry::Instance().Register(module, entries);
}

void UnregisterResourceModule(HINSTANCE module)
{
    TResourceRegistry::Instance().Unregister(module);
}

HRSRC FindResourceA(HMODULE module, const TResourceName& name, const TResourceName& type)
{
    return TResourceRegistry::Instance().Find(module, name, type);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    // The data handle is the resource handle itself, which is why LockResource can resolve it
    // without a module.
    return ResourceOf(module, resource) ? resource : 0;
}

const void* LockResource(HGLOBAL data)
{
    // No module is checked here, because an HGLOBAL carries none.
    const auto found = TResourceRegistry::Instance().Lookup(data, std::nullopt);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->Data.data();
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const auto found = ResourceOf(module, resource);
    return found ? static_cast<DWORD>(found->Data.size()) : 0;
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}

int32_t LoadStringA(HINSTANCE module, UINT id, char* buffer, int32_t bufferMax)
{
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The buffer is emptied first, so every failure below leaves an empty string.
    buffer[0] = '\0';
    const HRSRC block = FindResourceA(module, StringBlockOf(id), RT_STRING);
    const auto found = block ? ResourceOf(module, block) : std::nullopt;
    const std::optional<std::string> text = found ? StringOfBlock(found->Data, id) : std::nullopt;
    if (!text) {
        // This replaces whatever error FindResourceA or ResourceOf set.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Example: bufferMax 4 and text "Hello" copies 3 characters, leaves "Hel" and returns 3;
    // bufferMax 1 copies nothing.
    const size_t copied = std::min(text->size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, text->data(), copied);
    buffer[copied] = '\0';
    return static_cast<int32_t>(copied);
}
