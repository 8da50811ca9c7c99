/*
 * Name-based access to published properties. Each accessor finds the property in the instance's
 * metaclass and checks its kind; setters also check that it is writable. It then calls the
 * TPropInfo accessor. MetaClassOf supplies the run-time class for components and collection items,
 * and otherwise the declared class or the one registered under ClassName. Failures raise
 * EPropertyError.
 */
#include "platform/classes/core/PropertyAccess.h"

#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/Collection.h"
#include "platform/classes/core/Component.h"

namespace {

const TPropInfo& PropOfKind(const TPersistent& Instance, std::string_view Name, std::initializer_list<TTypeKind> Kinds)
{
    // Goes through the metaclass name index, so case does not matter.
    const TPropInfo* Info = GetPropInfo(Instance, Name);
    if (!Info)
        throw EPropertyError("Unknown property: " + std::string(Name));
    for (TTypeKind Kind : Kinds)
        if (Info->Kind == Kind)
            return *Info;
    throw EPropertyError("Property " + Info->Name + " is not of the expected kind");
}

const TPropInfo& WritableOfKind(const TPersistent& Instance, std::string_view Name,
                                std::initializer_list<TTypeKind> Kinds)
{
    const TPropInfo& Info = PropOfKind(Instance, Name, Kinds);
    if (!Info.Writable())
        throw EPropertyError("Property " + Info.Name + " is read-only");
    return Info;
}

} // namespace

const TMetaClass* MetaClassOf(const TPersistent& Instance, const TMetaClass* Declared)
{
    if (auto* Component = dynamic_cast<const TComponent*>(&Instance))
        return &Component->ClassType();
    if (auto* Item = dynamic_cast<const TCollectionItem*>(&Instance))
        return &Item->ClassType();
    // Other objects have no class of their own here, so a declared class is used before the
    // registry is consulted. nullptr means no class is known.
    return Declared ? Declared : GetClass(Instance.ClassName());
}

std::vector<const TPropInfo*> GetPropList(const TPersistent& Instance)
{
    const TMetaClass* Class = MetaClassOf(Instance);
    // An empty list when no class is known.
    return Class ? Class->Properties() : std::vector<const TPropInfo*>{};
}

const TPropInfo* GetPropInfo(const TPersistent& Instance, std::string_view Name)
{
    const TMetaClass* Class = MetaClassOf(Instance);
    return Class ? Class->FindProperty(Name) : nullptr;
}

std::string GetStrProp(const TPersistent& Instance, std::string_view Name)
{
    return PropOfKind(Instance, Name, {tkString}).GetStr(Instance);
}

void SetStrProp(TPersistent& Instance, std::string_view Name, const std::string& Value)
{
    WritableOfKind(Instance, Name, {tkString}).SetStr(Instance, Value);
}

int64_t GetOrdProp(const TPersistent& Instance, std::string_view Name)
{
    return PropOfKind(Instance, Name, {tkInteger, tkChar, tkEnumeration, tkSet}).GetOrd(Instance);
}

void SetOrdProp(TPersistent& Instance, std::string_view Name, int64_t Value)
{
    const TPropInfo& Info = WritableOfKind(Instance, Name, {tkInteger, tkChar, tkEnumeration, tkSet});
    // Both bounds are inclusive, so with MinValue 0 and MaxValue 255 the value 256 is rejected
    // before SetOrd runs.
    if (Value < Info.MinValue || Value > Info.MaxValue)
        throw EPropertyError("Value out of range for property " + Info.Name);
    Info.SetOrd(Instance, Value);
}

std::string GetEnumProp(const TPersistent& Instance, std::string_view Name)
{
    const TPropInfo& Info = PropOfKind(Instance, Name, {tkEnumeration});
    return Info.EnumType->Identifier(static_cast<int32_t>(Info.GetOrd(Instance)));
}

void SetEnumProp(TPersistent& Instance, std::string_view Name, std::string_view Ident)
{
    const TPropInfo& Info = WritableOfKind(Instance, Name, {tkEnumeration});
    // A negative result means Ident names no value of the enumeration.
    const int32_t Value = Info.EnumType->ValueOf(Ident);
    if (Value < 0)
        throw EPropertyError("Invalid value " + std::string(Ident) + " for property " + Info.Name);
    Info.SetOrd(Instance, Value);
}

TPersistent* GetObjectProp(const TPersistent& Instance, std::string_view Name)
{
    return PropOfKind(Instance, Name, {tkClass}).GetObject(Instance);
}

void ForEachObjectProp(const TPersistent& Instance,
                       const std::function<void(const TPropInfo& Info, TPersistent& Value)>& Visit)
{
    // Visits only tkClass properties with a non-null object, in property table order.
    for (const TPropInfo* Info : GetPropList(Instance))
        if (Info->Kind == tkClass)
            if (TPersistent* Value = Info->GetObject(Instance))
                Visit(*Info, *Value);
}

bool SetMethodProp(TComponent& Instance, const TPropInfo& Info, const std::any& Handler, const std::string& MethodName)
{
    // When SetMethod refuses the handler, the recorded name is left unchanged.
    if (!Info.SetMethod(Instance, Handler))
        return false;
    // An empty std::any clears the recorded name too, and TWriter writes no event without a name.
    Instance.SetEventMethodName(Info.Name, Handler.has_value() ? MethodName : std::string());
    return true;
}
