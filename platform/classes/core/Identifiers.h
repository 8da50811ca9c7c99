// Identifiers: component names, and the names of classes, properties and
// methods in form files.
#pragma once

#include "platform/rtl/StrUtils.h"

#include <span>
#include <string>
#include <string_view>

// A letter or '_' followed by letters, digits and '_'.
bool IsValidIdent(std::string_view Ident);

// A value with the name form files and texts give it (clBtnFace, crHandPoint).
template <class V>
struct TIdentEntry {
    V Value;
    const char* Name;
};

// The name of Value in Table; false when it has none.
template <class V>
bool ValueToIdent(std::span<const TIdentEntry<V>> Table, V Value, std::string& Ident)
{
    for (const TIdentEntry<V>& Entry : Table)
        if (Entry.Value == Value) {
            Ident = Entry.Name;
            return true;
        }
    return false;
}

// The value that Ident names in Table, without regard to case; false when
// no entry has that name.
template <class V>
bool IdentToValue(std::span<const TIdentEntry<V>> Table, std::string_view Ident, V& Value)
{
    for (const TIdentEntry<V>& Entry : Table)
        if (SameText(Ident, Entry.Name)) {
            Value = Entry.Value;
            return true;
        }
    return false;
}
