/*
 * Gives a component the first of Base, Base1, Base2 and so on that no sibling under the same owner
 * holds.
 */
#include "installer/engine/routines_Components.h"

#include "platform/classes/core/Component.h"

#include <cstdint>

namespace {

bool TakenByOther(const TComponent& Component, const std::string& Name)
{
    const TComponent* owner = Component.Owner();
    const TComponent* holder = owner ? owner->FindComponent(Name) : nullptr;
    // The component itself never counts as taken, and nothing is taken when it has no owner.
    return holder && holder != &Component;
}

} // namespace

void UniqueName(TComponent* Component, const std::string& Base)
{
    std::string name = Base;
    for (int32_t number = 1; TakenByOther(*Component, name); ++number)
        name = Base + std::to_string(number);
    Component->SetName(name);
}
