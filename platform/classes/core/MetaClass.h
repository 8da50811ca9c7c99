// A class as the component library sees it at run time: its name, its parent,
// its published properties (inherited ones first, in declaration order), the
// handler methods that form files bind events to, and a way to construct an
// instance with an owner. Built once per class with TClassBuilder.
#pragma once

#include "platform/classes/core/PropertyTable.h"

#include <memory>
#include <unordered_map>

// A handler method of a class, bound to an instance: the std::any holds a
// std::function of the method's signature.
struct THandlerInfo {
    std::string Name;
    std::function<std::any(TPersistent& Instance)> Bind;
};

class TMetaClass {
public:
    TMetaClass(std::string Name, const TMetaClass* Parent);
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;
    TMetaClass(TMetaClass&&) = default;

    const std::string& Name() const { return name_; }
    const TMetaClass* Parent() const { return parent_; }
    bool InheritsFrom(const TMetaClass& Other) const;

    // Inherited properties first; a redeclared property keeps its inherited
    // place.
    const std::vector<const TPropInfo*>& Properties() const { return properties_; }
    const TPropInfo* FindProperty(std::string_view Name) const;
    const THandlerInfo* FindHandler(std::string_view Name) const;

    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new instance owned by Owner (a TComponent for components, the
    // collection for collection items). EInvalidOperation for an abstract
    // class.
    TPersistent* CreateInstance(TPersistent* Owner) const;

    // Used by TClassBuilder.
    void AddProperty(std::unique_ptr<TPropInfo> Info);
    void AddHandler(THandlerInfo Handler);
    TPropInfo& LastProperty();
    void SetConstructor(std::function<TPersistent*(TPersistent*)> Create) { create_ = std::move(Create); }

private:
    std::string name_;
    const TMetaClass* parent_;
    std::vector<std::unique_ptr<TPropInfo>> own_;
    std::vector<const TPropInfo*> properties_;
    std::unordered_map<std::string, const TPropInfo*> byName_;
    std::unordered_map<std::string, THandlerInfo> handlers_;
    std::function<TPersistent*(TPersistent*)> create_;
};
