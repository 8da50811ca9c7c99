/*
 * Loads a component from FORM resources in Module, looked up by class name, one for each class in
 * its ancestry. Recursion reaches the most distant ancestor first, stopping at RootAncestor or
 * TComponent, so an ancestor's form is read before a descendant's. Returns whether any was read.
 */
#include "platform/classes/core/FormResources.h"

#include "platform/classes/core/FormReader.h"

#include <string_view>

namespace {

// Reads the form resource named ClassName, if Module has one.
bool ReadFormResource(TComponent* Instance, const std::string& ClassName, HINSTANCE Module)
{
    const HRSRC Resource = FindResourceA(Module, ClassName, "FORM");
    if (!Resource)
        return false;
    const auto* Bytes = static_cast<const char*>(LockResource(LoadResource(Module, Resource)));
    ReadFormText(Instance, std::string_view(Bytes, SizeofResource(Module, Resource)));
    return true;
}

bool ReadClassForms(TComponent* Instance, const TMetaClass* Class, const TMetaClass& RootAncestor, HINSTANCE Module)
{
    if (!Class || Class == &RootAncestor || Class == &TComponent::StaticClass())
        return false;
    // Every class's resource is read even when an ancestor has none.
    const bool Ancestors = ReadClassForms(Instance, Class->Parent(), RootAncestor, Module);
    return ReadFormResource(Instance, Class->Name(), Module) || Ancestors;
}

} // namespace

bool InitInheritedComponent(TComponent* Instance, const TMetaClass& RootAncestor, HINSTANCE Module)
{
    return ReadClassForms(Instance, &Instance->ClassType(), RootAncestor, Module);
}
