// TComponent: a named, owned object. An owner deletes the components it owns;
// it hears (Notification) when one is inserted, every component it owns hears
// when one is removed, and components linked with FreeNotification hear when
// the other is destroyed, so no component keeps a reference to a destroyed
// one. Owned components are found by name through an index.
#pragma once

#include "platform/classes/core/ComponentNames.h"
#include "platform/classes/core/MetaClass.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum TComponentStateFlag : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };

// A set of up to 32 flags of one enumeration.
template <typename TFlag>
class TFlagSet {
public:
    constexpr TFlagSet() = default;
    constexpr bool Contains(TFlag Flag) const { return (bits_ >> Flag) & 1u; }
    constexpr void Include(TFlag Flag) { bits_ |= 1u << Flag; }
    constexpr void Exclude(TFlag Flag) { bits_ &= ~(1u << Flag); }
    constexpr bool Empty() const { return bits_ == 0; }

private:
    uint32_t bits_ = 0;
};

using TComponentState = TFlagSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

class TReader;
class TWriter;

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TMetaClass& StaticClass();
    // Every component class overrides this with its own StaticClass().
    virtual const TMetaClass& ClassType() const { return StaticClass(); }
    std::string ClassName() const final { return ClassType().Name(); }

    TComponent* Owner() const { return owner_; }
    TComponent* Components(int32_t Index) const;
    int32_t ComponentCount() const { return static_cast<int32_t>(components_.size()); }
    // The place in the owner's list; -1 without an owner.
    int32_t ComponentIndex() const;
    void SetComponentIndex(int32_t Value);

    const std::string& Name() const { return name_; }
    // A valid identifier (or empty), unique among the owner's components
    // without regard to case; EComponentError otherwise.
    virtual void SetName(const std::string& NewName);
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t Value) { tag_ = Value; }

    TComponentState ComponentState() const { return state_; }
    // Marks this component and everything it owns as being designed.
    void SetDesigning(bool Value);

    // The owned component of that name, without regard to case; null if none.
    TComponent* FindComponent(std::string_view AName) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Deletes every owned component, the last first.
    void DestroyComponents();
    // Marks this component and everything it owns as being destroyed. A class
    // whose owned components use it on their way out calls this and
    // DestroyComponents first thing in its destructor.
    void Destroying();

    // AComponent (owned by another) will call Notification(.., opRemove) on
    // this one when it is destroyed, and the reverse.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Form-file structure: a component read inside another's block gets that
    // one as its parent; GetChildren lists what is written inside this one.
    // By default the root writes the components it owns that have no parent.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);

    // The handler method names that events were bound to, for writing them
    // back; kept by the published-property helpers.
    const std::string& EventMethodName(std::string_view EventName) const;
    void SetEventMethodName(std::string_view EventName, const std::string& MethodName);

protected:
    // Runs once after a form file has been read completely and its references
    // fixed up; clears csLoading.
    virtual void Loaded();
    // Called on the owner for an insertion, for every removal from this
    // component's owner tree, and by free-notification partners; overrides
    // call the inherited one and clear the references they hold to a removed
    // component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);

private:
    friend class TReader;
    friend class TWriter;

    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void DropFreeNotification(TComponent* AComponent);
    void NotifyOwned(TComponent* AComponent, TOperation Operation);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    TComponentNames componentNames_;
    std::vector<TComponent*> freeNotifies_;
    std::vector<std::pair<std::string, std::string>> eventMethods_;
    std::string name_;
    int32_t tag_ = 0;
    TComponentState state_;
};
