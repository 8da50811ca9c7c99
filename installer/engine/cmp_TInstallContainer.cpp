/*
 * Implements the nodes of the install tree and the registry of every live node. Each node keeps
 * its children sorted by kind id and then by Order, with Order renumbered to a position within
 * each run of one kind. Broadcasts go to the cached list of receiver children. Run walks the steps
 * of a node and recurses into its children through InstallContent. A node's destructor removes it
 * from the global list and from every other node's children, so no child list keeps a freed node.
 */
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/UninstallLog.h"

#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

const TEnumType& InstallTypeType()
{
    // The names follow the enum order, so bit n of a TInstallTypes set maps to the nth name.
    static const TEnumType Type("TInstallType", {"itFull", "itDefault", "itCompact", "itAlways", "itCustom"});
    return Type;
}

TInstallContainerList& InstallContainers()
{
    // A function-local static, built on first use, so constructors of statically created
    // containers still find it.
    static TInstallContainerList List;
    return List;
}

int32_t TInstallContainerList::Add(TInstallContainer* Container)
{
    if (!Container)
        throw IEContainerList("Cannot add a blank entry to the TInstallContainerList object");
    return TList::Add(Container);
}

std::string UninstallKey(const std::string& ProductName)
{
    return "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + ProductName;
}

std::string ProductLogKey()
{
    const TCustomInstall* install = CurrentInstall();
    if (!install)
        return "";
    // The key and its parent (ExtractFileDir drops the last backslash segment, leaving the
    // Uninstall key) are both passed to LogMissingKeys.
    const std::string key = UninstallKey(install->Information()->ProductName());
    LogMissingKeys(key, ExtractFileDir(key));
    return key;
}

bool ForceInstallDirectories(const std::string& Folder)
{
    const std::string key = ProductLogKey();
    // Without an install component the folders are made unlogged.
    return key.empty() ? ForceDirectories(Folder) : ForceLoggedDirectories(key, Folder);
}

TInstallContainer::TInstallContainer(TComponent* AOwner) : TComponent(AOwner)
{
    InstallContainers().Add(this);
    if (AOwner)
        EnsureStandardSpecifiers(AOwner, true);
}

TInstallContainer::~TInstallContainer()
{
    InstallContainers().Remove(this);
    // Every remaining container drops this node from its children, because a child list does not
    // own its entries.
    for (int32_t i = InstallContainers().Count() - 1; i >= 0; --i)
        InstallContainers().Containers(i)->RemoveContainer(this);
    if (destDirType_)
        destDirType_->RemoveFreeNotification(this);
}

const TMetaClass& TInstallContainer::StaticClass()
{
    // The defaults declared here match the field initializers: Include true, InstallTypes
    // [itAlways], Order -1.
    static const TMetaClass Class = TClassBuilder<TInstallContainer>("TInstallContainer", &TComponent::StaticClass())
                                        .Boolean("Include", &TInstallContainer::Include, &TInstallContainer::SetInclude)
                                        .Default(true)
                                        .Set("InstallTypes", InstallTypeType(), &TInstallContainer::InstallTypes,
                                             [](TInstallContainer& C, TInstallTypes V) { C.SetInstallTypes(V); })
                                        .Default(InstallTypeBit(itAlways))
                                        .String("DestDir", &TInstallContainer::DestDir,
                                                [](TInstallContainer& C, const std::string& V) { C.SetDestDir(V); })
                                        .Component(
                                            "DestDirType", &TInstallContainer::DestDirType,
                                            [](TInstallContainer& C, TCustomPathSpecifier* V) { C.SetDestDirType(V); })
                                        .Integer("Order", &TInstallContainer::Order, &TInstallContainer::SetOrder)
                                        .Default(-1)
                                        .Event("OnBeforeProcess", &TInstallContainer::OnBeforeProcess)
                                        .Event("OnAfterProcess", &TInstallContainer::OnAfterProcess)
                                        .Build();
    return Class;
}

void TInstallContainer::SetInstallTypes(TInstallTypes Value)
{
    const TInstallTypes always = InstallTypeBit(itAlways);
    // Example: with current [itFull], setting [itFull, itAlways] gives [itAlways]. With current
    // [itAlways], setting [itFull, itAlways] gives [itFull], because itAlways is dropped when
    // anything else remains.
    if (Value == 0 || ((Value & always) && !(installTypes_ & always)))
        installTypes_ = always;
    else if (Value != always)
        installTypes_ = static_cast<TInstallTypes>(Value & ~always);
    else
        installTypes_ = always;
}

void TInstallContainer::SelectInstallType(TInstallType Type)
{
    selectedType_ = Type;
    for (TInstallContainer* child : children_)
        child->SelectInstallType(Type);
}

void TInstallContainer::SetDestDirType(TCustomPathSpecifier* Value)
{
    if (destDirType_)
        destDirType_->RemoveFreeNotification(this);
    destDirType_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TInstallContainer::SetOrder(int32_t Value)
{
    auto* object = dynamic_cast<TInstallObject*>(this);
    TInstallContainer* container = object ? object->Container() : nullptr;
    // While loading, without a container, or with an unchanged value, only the field is stored;
    // Loaded sorts and renumbers later.
    if (Loading() || Value == order_ || !container) {
        order_ = Value;
        return;
    }
    // Removing and re-adding puts the node at its new place. AddChild then renumbers, so Order
    // ends up as the position in its kind run rather than Value: with siblings numbered 0 and 1,
    // setting 100 leaves it last with Order 2.
    container->RemoveChild(this);
    order_ = Value;
    container->AddChild(this);
}

int32_t TInstallContainer::KindId() const
{
    throw IEInstallContainer("Class must declare a registered type");
}

std::string TInstallContainer::DestinationDirectory()
{
    std::string base;
    if (destDirType_)
        destDirType_->GetPath(this, base);
    // The two parts are joined directly, with no separator inserted between them.
    return RemoveBackslash(base + destDir_);
}

TInstallContainer* TInstallContainer::Child(int32_t Index) const
{
    if (Index < 0 || Index >= ChildCount())
        throw CreateFmt<IEInstallContainer>(
            "Tried to reference a helper component in the following component: %s. The following index was used: %d",
            {Name(), Index});
    return children_[static_cast<size_t>(Index)];
}

int32_t TInstallContainer::ChildCountOfKind(int32_t Kind) const
{
    return static_cast<int32_t>(
        std::count_if(children_.begin(), children_.end(), [Kind](auto* c) { return c->KindId() == Kind; }));
}

TInstallContainer* TInstallContainer::ChildOfKind(int32_t Index, int32_t Kind) const
{
    int32_t seen = 0;
    // Index counts only children of Kind, from zero: with kinds [1000, 2000, 2000], ChildOfKind(1,
    // 2000) returns the third child.
    for (TInstallContainer* child : children_)
        if (child->KindId() == Kind && seen++ == Index)
            return child;
    throw CreateFmt<IEInstallContainer>(
        "Bad call to the Comp procedure which returns a TInstallObject for a TInstallContainer component. The "
        "parameters are probably reversed. Index: %d, ComponentType: %d",
        {Index, Kind});
}

void TInstallContainer::FreeChildrenOfKind(int32_t Kind)
{
    // Deleting a child runs its destructor, which takes it out of this list. The loop goes
    // backwards, and the bound check guards against the list having shrunk by more than one.
    for (int32_t i = ChildCount() - 1; i >= 0; --i)
        if (i < ChildCount() && Child(i)->KindId() == Kind)
            delete Child(i);
}

namespace {

bool InChainOf(const TInstallContainer* Node, const TInstallContainer* Candidate)
{
    // Walks up the Container links from Node; true when Candidate is any ancestor of Node.
    for (auto* object = dynamic_cast<const TInstallObject*>(Node); object;
         object = dynamic_cast<const TInstallObject*>(object->Container()))
        if (object->Container() == Candidate)
            return true;
    return false;
}

} // namespace

int32_t TInstallContainer::InsertionIndex(const TInstallContainer* Child) const
{
    // A class named TINSTALLBDE, in any case, always goes first.
    if (SameText(Child->ClassName(), "TINSTALLBDE"))
        return 0;
    const int32_t kind = Child->KindId();
    // Example: with kinds [1000, 2000 (Order 0), 2000 (Order 1), 9000], a kind 2000 child with
    // Order 1 goes at index 2. The same child with Order -1 goes at index 3, the end of its kind
    // run and before the receiver.
    for (size_t i = 0; i < children_.size(); ++i) {
        const TInstallContainer* other = children_[i];
        if (other->KindId() > kind)
            return static_cast<int32_t>(i);
        if (other->KindId() == kind && Child->Order() != -1 && other->Order() >= Child->Order())
            return static_cast<int32_t>(i);
    }
    return ChildCount();
}

void TInstallContainer::AddChild(TInstallContainer* Child)
{
    if (!Child)
        throw CreateFmt<IEInstallContainer>("Cannot add a blank base helper component to %s", {Name()});
    // Adding this node itself, or any of its ancestors, would make the tree a cycle.
    if (Child == this || InChainOf(this, Child))
        throw IEInstallContainer("Circular reference");
    // A duplicate is ignored silently, so repeated SetContainer calls cannot list a child twice.
    if (std::find(children_.begin(), children_.end(), Child) != children_.end())
        return;
    children_.insert(children_.begin() + InsertionIndex(Child), Child);
    // Any change to the children invalidates the cached receivers.
    receiversKnown_ = false;
    if (!Loading())
        Renumber();
}

void TInstallContainer::RemoveChild(TInstallContainer* Child)
{
    const auto found = std::find(children_.begin(), children_.end(), Child);
    if (found == children_.end())
        return;
    children_.erase(found);
    receiversKnown_ = false;
    if (!Loading())
        Renumber();
}

void TInstallContainer::RemoveContainer(TInstallContainer* Node)
{
    RemoveChild(Node);
}

void TInstallContainer::Renumber()
{
    int32_t runIndex = 0;
    // Order becomes the zero-based position within each run of equal kind: kinds [1000, 2000,
    // 2000, 9000] give orders 0, 0, 1, 0.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (i > 0 && children_[i]->KindId() != children_[i - 1]->KindId())
            runIndex = 0;
        children_[i]->order_ = runIndex++;
    }
}

void TInstallContainer::Loaded()
{
    TComponent::Loaded();
    // Children were inserted by their stored Order while loading; number
    // them once now that every Order is known.
    const auto key = [](const TInstallContainer* c) {
        // Order -1 sorts as INT32_MAX, so unnumbered children go last in their kind; the stable
        // sort keeps them in the order they were read.
        return std::pair(c->KindId(), c->Order() == -1 ? INT32_MAX : c->Order());
    };
    std::stable_sort(children_.begin(), children_.end(), [&key](auto* a, auto* b) { return key(a) < key(b); });
    receiversKnown_ = false;
    Renumber();
}

void TInstallContainer::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // SetDestDirType registered for free notification, so a freed specifier is forgotten here and
    // not left dangling.
    if (Operation == opRemove && AComponent == destDirType_)
        destDirType_ = nullptr;
}

void TInstallContainer::Broadcast(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    // A copy: a receiver may change the children while it is told.
    const std::vector<TInstallContainer*> receivers = Receivers();
    for (TInstallContainer* receiver : receivers)
        receiver->Notify(Sender, Code, Parameter);
}

const std::vector<TInstallContainer*>& TInstallContainer::Receivers()
{
    // A group of thousands of files is told of every block of every file:
    // asking each child its kind each time would cost more than the block.
    if (!receiversKnown_) {
        // The returned reference changes when the list is rebuilt, which is why Broadcast copies
        // it.
        receivers_.clear();
        std::copy_if(children_.begin(), children_.end(), std::back_inserter(receivers_),
                     [](const TInstallContainer* Child) { return Child->KindId() == kReceiverKind; });
        receiversKnown_ = true;
    }
    return receivers_;
}

void TInstallContainer::Notify(TInstallContainer*, int32_t, TObject*)
{
}

void TInstallContainer::PushStatus(const std::string& Message)
{
    // The parameter lives on the stack only for the broadcast, so receivers must not keep the
    // pointer.
    TMessageParameter parameter;
    parameter.Message = Message;
    Broadcast(this, ncPushStatus, &parameter);
}

void TInstallContainer::PopStatus()
{
    Broadcast(this, ncPopStatus, nullptr);
}

void TInstallContainer::DoInformationEventControl(TInstallContainer*, int32_t, TObject*)
{
}

bool TInstallContainer::IsIncluded() const
{
    if (!include_)
        return false;
    // itAlways or itCustom as the selected type includes every node that has Include set.
    // Otherwise the node's set must hold itAlways or the selected type: [itFull] with itCompact
    // selected is excluded.
    return selectedType_ == itAlways || selectedType_ == itCustom || (installTypes_ & InstallTypeBit(itAlways)) ||
        (installTypes_ & InstallTypeBit(selectedType_));
}

void TInstallContainer::Run()
{
    // Only EAbort is swallowed, and it ends only this node's run; other exceptions reach the
    // caller.
    try {
        RunSteps();
    } catch (const EAbort&) {
    }
}

void TInstallContainer::RunSteps()
{
    if (OnBeforeProcess)
        OnBeforeProcess(this);
    Broadcast(this, ncContainerBeforeProcess, nullptr);
    // A node whose Include is false stops after the before-process steps and gets no after-process
    // notification.
    if (!include_)
        return;
    if (BeforeInstallHook)
        BeforeInstallHook(this);
    Broadcast(this, ncContainerBeforeInstall, nullptr);
    // Even an excluded node runs its hook and the before-install broadcast, so receivers can react
    // before the type check.
    if (!IsIncluded())
        return;
    InstallContent();
    installed_ = true;
    if (TCustomInstall* install = CurrentInstall())
        WriteUninstallLog(UninstallKey(install->Information()->ProductName()));
    if (OnAfterProcess)
        OnAfterProcess(this);
    Broadcast(this, ncContainerAfterProcess, nullptr);
}

void TInstallContainer::InstallContent()
{
    installed_ = true;
    // A copy, because a child's run may change this list; receivers are skipped through
    // TakesPartInRun.
    const std::vector<TInstallContainer*> children = children_;
    for (TInstallContainer* child : children)
        if (child->TakesPartInRun())
            child->Run();
}

void TInstallContainer::WriteUninstallLog(const std::string&)
{
}

TInstallObject::TInstallObject(TComponent* AOwner) : TInstallContainer(AOwner)
{
}

const TMetaClass& TInstallObject::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TInstallObject>("TInstallObject", &TInstallContainer::StaticClass())
                                        .Component("Container", &TInstallObject::Container,
                                                   [](TInstallObject& O, TInstallContainer* V) { O.SetContainer(V); })
                                        .Build();
    return Class;
}

void TInstallObject::SetContainer(TInstallContainer* Value)
{
    // This is set even when the value is unchanged, so Loaded can tell that the form gave a
    // Container.
    containerSet_ = true;
    if (Value == container_)
        return;
    // The new container adds the node first, so a rejected circular reference leaves the node in
    // its old container.
    if (Value)
        Value->AddChild(this);
    if (container_)
        container_->RemoveChild(this);
    container_ = Value;
    if (Loading())
        return;
    if (Value) {
        // Outside loading, a node joining a container takes the container's path specifier and an
        // empty DestDir. Leaving clears the specifier only if it was the container's.
        SetDestDirType(ContainerDestDirSpecifier());
        SetDestDir("");
    } else if (DestDirType() && DestDirType() == ContainerDestDirSpecifier()) {
        SetDestDirType(nullptr);
    }
}

bool TInstallObject::AttachToInstall()
{
    TCustomInstall* install = CurrentInstall();
    if (!install || !ComponentState().Contains(csDesigning))
        return false;
    SetContainer(install);
    // Reset, so only a Container read afterwards from the form marks the object as explicitly
    // placed.
    containerSet_ = false;
    attached_ = true;
    return true;
}

void TInstallObject::Loaded()
{
    // An object attached at design time whose form gave no Container is detached again.
    if (attached_ && !containerSet_)
        SetContainer(nullptr);
    TInstallContainer::Loaded();
}

void TInstallObject::RemoveContainer(TInstallContainer* Node)
{
    TInstallContainer::RemoveContainer(Node);
    // The pointer is cleared so the object does not keep referring to a container that is going
    // away.
    if (Node == container_)
        container_ = nullptr;
}
