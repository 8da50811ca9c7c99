// Classes known by name, for form files ("object Button1: TButton") and for
// code that creates components by class name.
#pragma once

#include "platform/classes/core/MetaClass.h"
#include "platform/rtl/Exceptions.h"

#include <initializer_list>
#include <string_view>

class EClassNotFound : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Registering a class twice is harmless; another class under a taken name
// raises EInvalidOperation.
void RegisterClass(const TMetaClass& AClass);
void RegisterClasses(std::initializer_list<const TMetaClass*> Classes);
void UnRegisterClass(const TMetaClass& AClass);
// Without regard to case; null when unknown.
const TMetaClass* GetClass(std::string_view ClassName);
// As GetClass; EClassNotFound "Class <name> not found" when unknown.
const TMetaClass& FindClass(std::string_view ClassName);
