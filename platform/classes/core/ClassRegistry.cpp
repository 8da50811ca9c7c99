/*
 * Keeps one process-wide table from lower-cased class names to metaclasses, so lookups ignore
 * case. A mutex guards every access, and the table is built on first use.
 */
#include "platform/classes/core/ClassRegistry.h"

#include "platform/rtl/StrUtils.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct TRegistry {
    std::mutex Lock;
    std::unordered_map<std::string, const TMetaClass*> Classes;
};

TRegistry& Registry()
{
    static TRegistry Instance;
    return Instance;
}

} // namespace

void RegisterClass(const TMetaClass& AClass)
{
    TRegistry& R = Registry();
    std::lock_guard Guard(R.Lock);
    auto [Entry, Added] = R.Classes.emplace(LowerCase(AClass.Name()), &AClass);
    // Registering the same metaclass again is allowed. Throws when a different metaclass is
    // registered under a name differing only in case.
    if (!Added && Entry->second != &AClass)
        throw EInvalidOperation("A class named " + AClass.Name() + " is already registered");
}

void RegisterClasses(std::initializer_list<const TMetaClass*> Classes)
{
    for (const TMetaClass* Class : Classes)
        RegisterClass(*Class);
}

void UnRegisterClass(const TMetaClass& AClass)
{
    TRegistry& R = Registry();
    std::lock_guard Guard(R.Lock);
    auto Entry = R.Classes.find(LowerCase(AClass.Name()));
    // The entry is erased only when it points at this very metaclass, so unregistering a
    // same-named class leaves the registered one in place.
    if (Entry != R.Classes.end() && Entry->second == &AClass)
        R.Classes.erase(Entry);
}

const TMetaClass* GetClass(std::string_view ClassName)
{
    TRegistry& R = Registry();
    std::lock_guard Guard(R.Lock);
    auto Entry = R.Classes.find(LowerCase(ClassName));
    return Entry == R.Classes.end() ? nullptr : Entry->second;
}

const TMetaClass& FindClass(std::string_view ClassName)
{
    if (const TMetaClass* Class = GetClass(ClassName))
        return *Class;
    throw EClassNotFound("Class " + std::string(ClassName) + " not found");
}
