// Run-time access to published properties by name: what form files, the
// translator (which walks every string property of every component) and
// tests use to read and change an object without knowing its class.
#pragma once

#include "platform/classes/core/MetaClass.h"
#include "platform/rtl/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// The class record of Instance: a component's or item's ClassType(), else
// Declared (the class a property declares for it), else the registered class
// of its ClassName(); null for a class without one.
const TMetaClass* MetaClassOf(const TPersistent& Instance, const TMetaClass* Declared = nullptr);

// Every published property, inherited ones first; empty without a class record.
std::vector<const TPropInfo*> GetPropList(const TPersistent& Instance);
// Without regard to case; null if the class has no such property.
const TPropInfo* GetPropInfo(const TPersistent& Instance, std::string_view Name);

// By name; EPropertyError for an unknown property or one of another kind.
std::string GetStrProp(const TPersistent& Instance, std::string_view Name);
void SetStrProp(TPersistent& Instance, std::string_view Name, const std::string& Value);
int64_t GetOrdProp(const TPersistent& Instance, std::string_view Name);
void SetOrdProp(TPersistent& Instance, std::string_view Name, int64_t Value);
// Enumerations (and Boolean) by identifier.
std::string GetEnumProp(const TPersistent& Instance, std::string_view Name);
void SetEnumProp(TPersistent& Instance, std::string_view Name, std::string_view Ident);
TPersistent* GetObjectProp(const TPersistent& Instance, std::string_view Name);

// Calls Visit for each class-valued property that holds an object.
void ForEachObjectProp(const TPersistent& Instance,
                       const std::function<void(const TPropInfo& Info, TPersistent& Value)>& Visit);

// Binds the event Info of Instance to Handler (an empty std::any clears it)
// and remembers MethodName for writing it back; false when the handler's
// signature does not fit.
bool SetMethodProp(TComponent& Instance, const TPropInfo& Info, const std::any& Handler, const std::string& MethodName);
