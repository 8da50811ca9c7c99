/*
 * Implements enumeration records and TPropInfo's writability rule. Identifiers are looked up by
 * position to write them and matched without regard to case to read them, and Writable checks the
 * setter that the property's kind uses.
 */
#include "platform/classes/core/PropertyTable.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

TEnumType::TEnumType(std::string Name, std::vector<std::string> Identifiers)
    : name_(std::move(Name)), identifiers_(std::move(Identifiers))
{
}

const std::string& TEnumType::Identifier(int32_t Value) const
{
    // A value outside 0..Count()-1 raises instead of reading past the vector.
    if (Value < 0 || Value >= Count())
        throw EListError::IndexOutOfBounds(Value);
    return identifiers_[static_cast<std::size_t>(Value)];
}

int32_t TEnumType::ValueOf(std::string_view Ident) const
{
    for (int32_t I = 0; I < Count(); ++I)
        if (SameText(identifiers_[static_cast<std::size_t>(I)], Ident))
            return I;
    return -1;
}

const TEnumType& BooleanType()
{
    // Built on the first call; the order makes False 0 and True 1, as bool converts to an ordinal.
    static const TEnumType Type("Boolean", {"False", "True"});
    return Type;
}

bool TPropInfo::Writable() const
{
    switch (Kind) {
    case tkFloat: return static_cast<bool>(SetFloat);
    case tkString: return static_cast<bool>(SetStr);
    case tkComponent: return static_cast<bool>(SetComponent);
    case tkClass:
    // Class-valued properties change through the object they hold, and events count as writable
    // without SetMethod being checked.
    case tkMethod: return true;
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    // Ordinal kinds all share the SetOrd check below.
    case tkSet: break;
    }
    return static_cast<bool>(SetOrd);
}
