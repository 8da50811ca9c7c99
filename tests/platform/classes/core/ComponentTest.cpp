/*
 * Tests TComponent ownership and notification. An owner deletes what it owns when destroyed, names
 * are checked as identifiers unique among one owner's components ignoring case, FindComponent
 * follows renames and moves, and Notification and FreeNotification clear references when a
 * component goes, within one owner and across owners. Two helper subclasses log their own
 * destruction or handle Notification without the inherited call, and TTestForm and TTestWidget
 * from the test support supply a Buddy reference to follow.
 */
#include "platform/classes/core/Component.h"

#include "tests/support/TestClasses.h"

#include <gtest/gtest.h>

namespace {

// Records its own destruction and whether it was told it is being destroyed.
class TTracked : public TComponent {
public:
    // The log is held by reference, so it must outlive the component; each test declares it before
    // creating the root.
    TTracked(TComponent* AOwner, std::vector<std::string>& Log) : TComponent(AOwner), log_(Log) {}
    ~TTracked() override
    {
        // Seeing csDestroying here shows the owner flagged every component before deleting any of
        // them.
        const bool Told = ComponentState().Contains(csDestroying);
        log_.push_back(Name() + (Told ? " (destroying)" : ""));
    }

private:
    std::vector<std::string>& log_;
};

// Holds a reference but forgets to call the inherited Notification.
class TCareless : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Peer = nullptr;

protected:
    // Handles only its own Peer field and skips the base Notification; the test below checks the
    // free-notification link is still dropped.
    void Notification(TComponent* AComponent, TOperation) override
    {
        if (AComponent == Peer)
            Peer = nullptr;
    }
};

} // namespace

// The owner flags all, then deletes from last to first, so B goes before A; Inner, owned by A, is
// deleted while A is destroyed, after A's own destructor body has logged.
TEST(Component, OwnerDeletesWhatItOwnsLastFirstAfterTellingThemAll)
{
    std::vector<std::string> Log;
    auto* Root = new TComponent(nullptr);
    auto* A = new TTracked(Root, Log);
    A->SetName("A");
    auto* B = new TTracked(Root, Log);
    B->SetName("B");
    auto* Inner = new TTracked(A, Log);
    Inner->SetName("Inner");
    EXPECT_EQ(Root->ComponentCount(), 2);
    EXPECT_EQ(Root->Components(1), B);
    EXPECT_EQ(B->ComponentIndex(), 1);
    // Index 2 is one past the two owned components.
    EXPECT_THROW(Root->Components(2), EListError);
    delete Root;
    // A's own destructor runs before the components it owns go.
    EXPECT_EQ(Log, (std::vector<std::string>{"B (destroying)", "A (destroying)", "Inner (destroying)"}));
}

TEST(Component, DeletingAnOwnedComponentLeavesItsOwner)
{
    TComponent Root(nullptr);
    auto* A = new TComponent(&Root);
    new TComponent(&Root);
    delete A;
    EXPECT_EQ(Root.ComponentCount(), 1);
    // The remaining sibling is unnamed, yet looking up the empty name finds nothing.
    EXPECT_EQ(Root.FindComponent(""), nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblingsWithoutRegardToCase)
{
    struct Case {
        const char* Name;
        bool Accepted;
    };
    // The empty name is accepted because components may be unnamed; "Ü" is refused as not an ASCII
    // identifier; both spellings of "existing" clash with the sibling named "Existing".
    const Case Cases[] = {
        {"Button1", true},    {"_x", true},        {"", true},   {"a_1", true},       {"1Button", false},
        {"Two Words", false}, {"Dot.Name", false}, {"Ü", false}, {"existing", false}, {"EXISTING", false},
    };
    TComponent Root(nullptr);
    TComponent Existing(&Root);
    Existing.SetName("Existing");
    for (const Case& C : Cases) {
        // Each candidate lives only for one iteration, so it leaves Root before the next case and
        // never clashes with an earlier candidate.
        TComponent Candidate(&Root);
        if (C.Accepted)
            EXPECT_NO_THROW(Candidate.SetName(C.Name)) << C.Name;
        else
            EXPECT_THROW(Candidate.SetName(C.Name), EComponentError) << C.Name;
    }
    EXPECT_NO_THROW(Existing.SetName("EXISTING")) << "a change of case is no clash with itself";
    EXPECT_EQ(Root.FindComponent("existing"), &Existing);
    TComponent Unowned(nullptr);
    EXPECT_NO_THROW(Unowned.SetName("Existing")) << "names are unique per owner only";
}

TEST(Component, FindComponentFollowsRenamesMovesAndRemovals)
{
    TComponent Root(nullptr), Other(nullptr);
    auto* Moving = new TComponent(&Root);
    Moving->SetName("Before");
    // Renaming drops the old name from the owner's lookup, so "before" finds nothing afterwards.
    Moving->SetName("After");
    TComponent Staying(&Root);
    Staying.SetName("Staying");
    struct Case {
        const char* Name;
        TComponent* Expected;
    } const Cases[] = {{"before", nullptr}, {"AFTER", Moving}, {"staying", &Staying}};
    for (const Case& C : Cases)
        EXPECT_EQ(Root.FindComponent(C.Name), C.Expected) << C.Name;
    // Inserting into a new owner takes the component out of its old owner first.
    Other.InsertComponent(Moving);
    EXPECT_EQ(Root.FindComponent("After"), nullptr);
    EXPECT_EQ(Other.FindComponent("after"), Moving);
    Other.RemoveComponent(Moving);
    EXPECT_EQ(Other.FindComponent("After"), nullptr);
    // Renamed while it has no owner, so no owner's lookup sees the name until the insertion below.
    Moving->SetName("Unowned");
    Root.InsertComponent(Moving);
    EXPECT_EQ(Root.FindComponent("UNOWNED"), Moving) << "a name given while unowned is indexed on insertion";
}

// An insertion is heard by the owner only, so filling an owner with n
// components makes n notification calls rather than n * n.
TEST(Component, InsertionIsTheOwnersNewsAlone)
{
    class TListening : public TComponent {
    public:
        using TComponent::TComponent;
        std::vector<TOperation> Heard;

    protected:
        void Notification(TComponent* AComponent, TOperation Operation) override
        {
            // The base call keeps the default handling before the operation is recorded.
            TComponent::Notification(AComponent, Operation);
            Heard.push_back(Operation);
        }
    };
    TListening Root(nullptr);
    auto* First = new TListening(&Root);
    auto* Second = new TListening(&Root);
    // Each insertion is reported to the root only; First, already owned, hears nothing of Second
    // arriving.
    EXPECT_EQ(Root.Heard, (std::vector<TOperation>{opInsert, opInsert}));
    EXPECT_TRUE(First->Heard.empty());
    delete Second;
    EXPECT_EQ(First->Heard, std::vector<TOperation>{opRemove}) << "removals still reach the siblings";
}

TEST(Component, InsertingMovesBetweenOwnersAndChecksTheName)
{
    TComponent First(nullptr), Second(nullptr);
    auto* Moving = new TComponent(&First);
    Moving->SetName("Same");
    TComponent Clash(&Second);
    Clash.SetName("same");
    // "Same" and "same" clash ignoring case, so the insertion is refused.
    EXPECT_THROW(Second.InsertComponent(Moving), EComponentError);
    EXPECT_EQ(Moving->Owner(), &First) << "a refused insertion leaves the component where it was";
    Clash.SetName("Other");
    Second.InsertComponent(Moving);
    EXPECT_EQ(Moving->Owner(), &Second);
    EXPECT_EQ(First.ComponentCount(), 0);
    EXPECT_EQ(Second.ComponentCount(), 2);
    // Requested indexes are clamped to the range 0 to ComponentCount - 1.
    Moving->SetComponentIndex(-5);
    EXPECT_EQ(Moving->ComponentIndex(), 0);
    Moving->SetComponentIndex(99);
    EXPECT_EQ(Moving->ComponentIndex(), 1);
}

TEST(Component, NotificationClearsReferencesToARemovedSibling)
{
    TTestForm Form(nullptr);
    auto* A = new TTestWidget(&Form);
    auto* B = new TTestWidget(&Form);
    // Both widgets share an owner, so the removal of B reaches A through the ordinary
    // Notification.
    A->SetBuddy(B);
    delete B;
    EXPECT_EQ(A->Buddy(), nullptr);
}

TEST(Component, FreeNotificationReachesAcrossOwnersBothWays)
{
    auto* FormA = new TTestForm(nullptr);
    auto* FormB = new TTestForm(nullptr);
    auto* Holder = new TTestWidget(FormA);
    auto* Target = new TTestWidget(FormB);
    auto* Back = new TTestWidget(FormB);
    // Holder and Target point at each other across forms and Back points at Holder, so only free
    // notifications can tell a widget its partner has gone; deleting FormA afterwards checks that
    // the links from FormB's widgets were dropped too.
    Holder->SetBuddy(Target);
    Target->SetBuddy(Holder);
    Back->SetBuddy(Holder);
    delete FormB; // Target and Back go; Holder hears about Target
    EXPECT_EQ(Holder->Buddy(), nullptr);
    delete FormA; // Holder must not call the deleted partners back
}

TEST(Component, RemovedFreeNotificationIsNotCalled)
{
    TTestForm FormA(nullptr);
    auto* FormB = new TTestForm(nullptr);
    auto* Holder = new TTestWidget(&FormA);
    auto* Target = new TTestWidget(FormB);
    Holder->SetBuddy(Target);
    // The link to Target is dropped and Buddy cleared, so Target's deletion must not call Holder;
    // Other then links twice, and its deletion still leaves Holder's Buddy unset.
    Holder->RemoveFreeNotification(Target);
    Holder->SetBuddy(nullptr);
    auto* Other = new TTestWidget(FormB);
    Other->FreeNotification(Holder);
    Other->FreeNotification(Holder); // a second request adds nothing
    delete FormB;
    EXPECT_EQ(Holder->Buddy(), nullptr);
}

TEST(Component, PartnerThatSkipsTheInheritedNotificationLeavesNoDanglingLink)
{
    auto* Careless = new TCareless(nullptr);
    auto* Peer = new TComponent(nullptr);
    Careless->Peer = Peer;
    // Links the two components so that deleting Peer notifies Careless.
    Careless->FreeNotification(Peer);
    delete Peer;
    EXPECT_EQ(Careless->Peer, nullptr);
    delete Careless; // would touch the deleted peer if the link had survived
}

TEST(Component, DesigningSpreadsToOwnedAndInsertedComponents)
{
    TComponent Root(nullptr);
    TComponent Before(&Root);
    // Designing set on the owner reaches components already owned and those inserted afterwards,
    // without setting csLoading.
    Root.SetDesigning(true);
    TComponent After(&Root);
    EXPECT_TRUE(Before.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(After.ComponentState().Contains(csDesigning));
    EXPECT_FALSE(After.ComponentState().Contains(csLoading));
}
