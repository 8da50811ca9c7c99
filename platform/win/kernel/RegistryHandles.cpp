/*
 * Maps HKEY values to registry paths for the registry calls. A predefined root is known by its
 * fixed value and never enters the handle table. An opened key is an OpenKey object in the shared
 * handle table, and it is found or closed there only when the cast shows it is one.
 * AddRegistryRootKeys makes each root's path exist in a document, so a handle to a root names a
 * key that is there.
 */
#include "platform/win/kernel/RegistryHandles.h"

#include "platform/win/kernel/HandleTable.h"

#include <array>
#include <memory>
#include <utility>

namespace {

// An opened key in the handle table.
class OpenKey : public TKernelObject {
public:
    explicit OpenKey(RegistryHandle opened) : handle(std::move(opened)) {}
    const RegistryHandle handle;
};

struct PredefinedRoot {
    HKEY key;
    TRegistryPath path;
};

// Built on first call and shared after that. Two roots may name keys in one branch:
// HKEY_CLASSES_ROOT lies below HKEY_LOCAL_MACHINE.
const std::array<PredefinedRoot, 6>& PredefinedRoots()
{
    static const std::array<PredefinedRoot, 6> roots{{
        {HKEY_CLASSES_ROOT, {"HKEY_LOCAL_MACHINE", "Software", "Classes"}},
        {HKEY_CURRENT_USER, {"HKEY_USERS", ".Default"}},
        {HKEY_LOCAL_MACHINE, {"HKEY_LOCAL_MACHINE"}},
        {HKEY_USERS, {"HKEY_USERS"}},
        {HKEY_CURRENT_CONFIG, {"HKEY_LOCAL_MACHINE", "Config", "0001"}},
        {HKEY_DYN_DATA, {"HKEY_DYN_DATA"}},
    }};
    return roots;
}

const PredefinedRoot* FindRoot(HKEY key)
{
    for (const PredefinedRoot& root : PredefinedRoots())
        if (root.key == key)
            return &root;
    return nullptr;
}

} // namespace

std::optional<RegistryHandle> FindRegistryHandle(HKEY key)
{
    if (const PredefinedRoot* root = FindRoot(key))
        return RegistryHandle{root->path, KEY_ALL_ACCESS};
    // The cast makes a handle to any other kind of kernel object count as no key.
    if (const auto open = std::dynamic_pointer_cast<OpenKey>(HandleObject(key)))
        return open->handle;
    return std::nullopt;
}

HKEY OpenRegistryHandle(RegistryHandle handle)
{
    return AddHandle(std::make_shared<OpenKey>(std::move(handle)));
}

bool CloseRegistryHandle(HKEY key)
{
    if (FindRoot(key))
        return true;
    // Only a handle holding an OpenKey is closed; any other object in the table stays open and
    // false is returned.
    return std::dynamic_pointer_cast<OpenKey>(HandleObject(key)) && CloseHandle(key);
}

void AddRegistryRootKeys(RegistryDocument& document)
{
    for (const PredefinedRoot& root : PredefinedRoots())
        document.Create(root.path);
}
