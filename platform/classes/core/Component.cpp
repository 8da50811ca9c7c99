/*
 * Maintains an ownership tree: each component keeps its owned list, a case-blind name index of it
 * and a pointer to its owner, all changed together by Insert and Remove. Removals go through the
 * owner's Notification, whose base version passes them to every owned component unless the owner
 * is being destroyed; FreeNotification links pairs in both directions. A destructor first marks
 * its subtree csDestroying, tells its free-notification partners, deletes what it owns and finally
 * leaves its own owner.
 */
#include "platform/classes/core/Component.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Identifiers.h"
#include "platform/rtl/EraseFromBack.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<TComponent*>& List, TComponent* Item)
{
    return std::find(List.begin(), List.end(), Item) != List.end();
}

} // namespace

const TMetaClass& TComponent::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TComponent>("TComponent", nullptr)
                                        .String("Name", &TComponent::Name, &TComponent::SetName)
                                        .Stored(false)
                                        .Integer("Tag", &TComponent::Tag, &TComponent::SetTag)
                                        .Default(0)
                                        .Build();
    return Class;
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Marking the whole subtree first lets each NotifyOwned below skip fanning out, since nothing
    // it owns will outlive it.
    Destroying();
    while (!freeNotifies_.empty()) {
        TComponent* Partner = freeNotifies_.back();
        freeNotifies_.pop_back();
        // The partner's link back is dropped before it is told, so it never reaches this component
        // again.
        Partner->DropFreeNotification(this);
        Partner->Notification(this, opRemove);
    }
    DestroyComponents();
    // Comes last; the owner's Notification then passes the removal on to its other components.
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int32_t Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError::IndexOutOfBounds(Index);
    return components_[static_cast<std::size_t>(Index)];
}

int32_t TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto& Siblings = owner_->components_;
    return static_cast<int32_t>(std::find(Siblings.begin(), Siblings.end(), this) - Siblings.begin());
}

void TComponent::SetComponentIndex(int32_t Value)
{
    if (!owner_)
        return;
    auto& Siblings = owner_->components_;
    const int32_t Last = static_cast<int32_t>(Siblings.size()) - 1;
    // Last is counted before this component is erased, so Value == Last reinserts at the end: with
    // four siblings, 9 clamps to 3 and appends.
    Value = std::clamp(Value, 0, Last);
    EraseFromBack(Siblings, this);
    Siblings.insert(Siblings.begin() + Value, this);
}

void TComponent::SetName(const std::string& NewName)
{
    if (NewName == name_)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // Uniqueness is checked before the index changes, so a duplicate name throws with name_ and
    // the owner's index untouched.
    if (owner_) {
        owner_->ValidateRename(this, name_, NewName);
        owner_->componentNames_.Remove(name_, this);
        owner_->componentNames_.Add(NewName, this);
    }
    name_ = NewName;
}

void TComponent::SetDesigning(bool Value)
{
    if (Value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    for (TComponent* Owned : components_)
        Owned->SetDesigning(Value);
}

TComponent* TComponent::FindComponent(std::string_view AName) const
{
    return componentNames_.Find(AName);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (AComponent->owner_ == this)
        return;
    // An empty current name makes any other holder of the name an error; checking before leaving
    // the old owner means a clash leaves AComponent where it was.
    ValidateRename(AComponent, "", AComponent->name_);
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    if (state_.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (AComponent->owner_ != this)
        return;
    // Notified before the removal, so AComponent is still in components_ and, through NotifyOwned,
    // hears of its own removal too.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* Last = components_.back();
        // Detached first, so the deleted component's destructor finds no owner to leave.
        RemoveComponent(Last);
        delete Last;
    }
}

void TComponent::Destroying()
{
    // A second call, as from the destructors of the components it owns, returns at once.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* Owned : components_)
        Owned->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // Null, self and an existing link are ignored, so a pair is linked once.
    if (!AComponent || AComponent == this || Contains(freeNotifies_, AComponent))
        return;
    freeNotifies_.push_back(AComponent);
    AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    DropFreeNotification(AComponent);
    if (AComponent)
        AComponent->DropFreeNotification(this);
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // Only the root lists its owned components; those with a parent are written inside that parent
    // instead.
    if (Root != this)
        return;
    for (TComponent* Owned : components_)
        if (!Owned->HasParent())
            Proc(Owned);
}

void TComponent::SetParentComponent(TComponent*)
{
}

const std::string& TComponent::EventMethodName(std::string_view EventName) const
{
    // A static empty string keeps the returned reference valid when no event matches.
    static const std::string None;
    for (const auto& [Event, Method] : eventMethods_)
        if (SameText(Event, EventName))
            return Method;
    return None;
}

void TComponent::SetEventMethodName(std::string_view EventName, const std::string& MethodName)
{
    for (auto& [Event, Method] : eventMethods_)
        if (SameText(Event, EventName)) {
            Method = MethodName;
            return;
        }
    eventMethods_.emplace_back(std::string(EventName), MethodName);
}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // Only removals travel down to the owned components: they may hold
    // references to clear. An insertion is the owner's news alone, so
    // reading n siblings costs n calls, not n * n.
    if (Operation != opRemove)
        return;
    // AComponent leaves this component's partner list, so this destructor will not call it later.
    DropFreeNotification(AComponent);
    NotifyOwned(AComponent, Operation);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName)
{
    // Renaming Button1 to BUTTON1 skips the lookup, as a change of case alone is never a clash.
    if (NewName.empty() || SameText(CurName, NewName))
        return;
    TComponent* Holder = FindComponent(NewName);
    if (Holder && Holder != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::Insert(TComponent* AComponent)
{
    components_.push_back(AComponent);
    componentNames_.Add(AComponent->name_, AComponent);
    AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    EraseFromBack(components_, AComponent);
    componentNames_.Remove(AComponent->name_, AComponent);
    AComponent->owner_ = nullptr;
}

void TComponent::DropFreeNotification(TComponent* AComponent)
{
    EraseFromBack(freeNotifies_, AComponent);
}

void TComponent::NotifyOwned(TComponent* AComponent, TOperation Operation)
{
    // An owner being destroyed takes all it owns with it: none of them lives
    // on to use what it would be told, so removing n components costs n
    // calls, not n * n. References among them are cleared through
    // FreeNotification, which the destructor honours regardless.
    if (state_.Contains(csDestroying))
        return;
    // Indexed and bounded by the current size on each pass, so a handler that appends to
    // components_ does not invalidate the loop.
    for (std::size_t I = 0; I < components_.size(); ++I)
        components_[I]->Notification(AComponent, Operation);
}
