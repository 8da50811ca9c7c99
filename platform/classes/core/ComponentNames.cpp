/*
 * Maps each upper-cased name to its component in a hash map.
 */
#include "platform/classes/core/ComponentNames.h"

#include "platform/rtl/StrUtils.h"

void TComponentNames::Add(std::string_view Name, TComponent* Component)
{
    // emplace leaves an existing entry alone, so a second component under the same name does not
    // replace the first.
    if (!Name.empty())
        byName_.emplace(UpperCase(Name), Component);
}

void TComponentNames::Remove(std::string_view Name, TComponent* Component)
{
    const auto Entry = byName_.find(UpperCase(Name));
    if (Entry != byName_.end() && Entry->second == Component)
        byName_.erase(Entry);
}

TComponent* TComponentNames::Find(std::string_view Name) const
{
    if (Name.empty())
        return nullptr;
    const auto Entry = byName_.find(UpperCase(Name));
    return Entry == byName_.end() ? nullptr : Entry->second;
}
