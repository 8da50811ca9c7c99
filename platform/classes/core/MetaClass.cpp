/*
 * Each metaclass starts with copies of its parent's property order and name index, and AddProperty
 * then appends or replaces entries. Property lookups use lower-cased names, so names match
 * regardless of case. Handlers are stored per class and looked up along the parent chain instead.
 */
#include "platform/classes/core/MetaClass.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

TMetaClass::TMetaClass(std::string Name, const TMetaClass* Parent) : name_(std::move(Name)), parent_(Parent)
{
    if (parent_) {
        // Copied at construction, so properties the parent gains later are not seen, and the
        // parent must be complete first.
        properties_ = parent_->properties_;
        byName_ = parent_->byName_;
    }
}

bool TMetaClass::InheritsFrom(const TMetaClass& Other) const
{
    // Starts at this class itself, so a class inherits from itself.
    for (const TMetaClass* Class = this; Class; Class = Class->parent_)
        if (Class == &Other)
            return true;
    return false;
}

const TPropInfo* TMetaClass::FindProperty(std::string_view Name) const
{
    auto Found = byName_.find(LowerCase(Name));
    return Found == byName_.end() ? nullptr : Found->second;
}

const THandlerInfo* TMetaClass::FindHandler(std::string_view Name) const
{
    const std::string Key = LowerCase(Name);
    for (const TMetaClass* Class = this; Class; Class = Class->parent_) {
        auto Found = Class->handlers_.find(Key);
        if (Found != Class->handlers_.end())
            return &Found->second;
    }
    return nullptr;
}

TPersistent* TMetaClass::CreateInstance(TPersistent* Owner) const
{
    // A class with no constructor set counts as abstract.
    if (!create_)
        throw EInvalidOperation("Cannot create an instance of the abstract class " + name_);
    return create_(Owner);
}

void TMetaClass::AddProperty(std::unique_ptr<TPropInfo> Info)
{
    const TPropInfo* Added = Info.get();
    const std::string Key = LowerCase(Info->Name);
    // own_ keeps the TPropInfo alive. properties_ and byName_ hold raw pointers into the own_ of
    // this class or of an ancestor.
    own_.push_back(std::move(Info));
    auto Inherited = byName_.find(Key);
    if (Inherited == byName_.end())
        properties_.push_back(Added);
    else
        std::replace(properties_.begin(), properties_.end(), Inherited->second, Added);
    byName_[Key] = Added;
}

void TMetaClass::AddHandler(THandlerInfo Handler)
{
    const std::string Key = LowerCase(Handler.Name);
    // A handler with the same lower-cased name replaces the earlier one.
    handlers_[Key] = std::move(Handler);
}

TPropInfo& TMetaClass::LastProperty()
{
    if (own_.empty())
        throw EInvalidOperation("The class " + name_ + " has declared no property yet");
    // The most recently added property declared by this class itself, never an inherited one.
    return *own_.back();
}
