// Published properties: one TPropInfo per property, with its kind, type
// information, default, stored rule and type-erased accessors. Form files and
// every walk over an object's properties go through these records; classes
// declare them with TClassBuilder (ClassBuilder.h).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TPersistent;
class TComponent;
class TMetaClass;

enum TTypeKind {
    tkInteger, // integers of every width
    tkChar,
    tkEnumeration, // enums and Boolean, written by identifier
    tkFloat,
    tkString,
    tkSet,       // a bit mask over an enumeration: bit n is element n
    tkClass,     // an owned TPersistent (font, strings, collection)
    tkComponent, // a reference to a component, fixed up after loading
    tkMethod,    // an event, bound by the name of a handler method
};

enum TFloatType { ftSingle, ftDouble, ftExtended };

// The identifiers of an enumeration, in value order.
class TEnumType {
public:
    TEnumType(std::string Name, std::vector<std::string> Identifiers);

    const std::string& Name() const { return name_; }
    int32_t Count() const { return static_cast<int32_t>(identifiers_.size()); }
    const std::string& Identifier(int32_t Value) const;
    // The value named by Ident (without regard to case), or -1.
    int32_t ValueOf(std::string_view Ident) const;

private:
    std::string name_;
    std::vector<std::string> identifiers_;
};

// False, True.
const TEnumType& BooleanType();

struct TPropInfo {
    std::string Name;
    TTypeKind Kind = tkInteger;
    // tkEnumeration: the enumeration; tkSet: the element enumeration.
    const TEnumType* EnumType = nullptr;
    // tkClass and tkComponent: the declared class of the value (for tkClass
    // null when the class publishes nothing of its own, like TStrings). Asked
    // for lazily, as a class may refer to its own class.
    const TMetaClass* (*ValueClassOf)() = nullptr;
    // tkInteger and tkChar: the range of the C++ type.
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    TFloatType FloatType = ftDouble;
    // tkInteger: the names that form files use for some values (colours,
    // cursors); values without a name are written as numbers.
    std::function<bool(int64_t, std::string&)> IntToIdent;
    std::function<bool(const std::string&, int64_t&)> IdentToInt;
    // Ordinals: a value equal to the default is not written. Without a default
    // an ordinal is always written; strings, floats, references and events are
    // written when non-empty, non-zero or assigned.
    std::optional<int64_t> Default;
    // Null: always stored (subject to the default).
    std::function<bool(const TPersistent&)> IsStored;

    // Accessors of the property's kind; the others stay empty.
    std::function<int64_t(const TPersistent&)> GetOrd;
    std::function<void(TPersistent&, int64_t)> SetOrd;
    std::function<long double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, long double)> SetFloat;
    std::function<std::string(const TPersistent&)> GetStr;
    std::function<void(TPersistent&, const std::string&)> SetStr;
    std::function<TPersistent*(const TPersistent&)> GetObject;
    std::function<void(TPersistent&, TPersistent*)> SetObject; // may stay empty
    std::function<TComponent*(const TPersistent&)> GetComponent;
    // False when the component is not of the property's class.
    std::function<bool(TPersistent&, TComponent*)> SetComponent;
    std::function<bool(const TPersistent&)> IsMethodAssigned;
    // False when the handler's signature does not fit the event; an empty
    // std::any clears the event.
    std::function<bool(TPersistent&, const std::any&)> SetMethod;

    bool Stored(const TPersistent& Instance) const { return !IsStored || IsStored(Instance); }
    // False for a property declared without a setter. Class-valued
    // properties are changed through their object and count as writable.
    bool Writable() const;
    const TMetaClass* ValueClass() const { return ValueClassOf ? ValueClassOf() : nullptr; }
};
