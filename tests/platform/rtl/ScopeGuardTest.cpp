/*
 * Checks that a scope guard runs its action whenever its scope ends, and that a dismissable guard
 * skips the action once dismissed. Also checks where an action's own exception goes: it leaves the
 * guard on a normal exit, is dropped while another error unwinds, and still reaches its own scope
 * when the guard is made inside a destructor during unwinding. Finally checks that an update scope
 * holds back a string list's change events and announces them once when the scope ends.
 */
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UpdateScope.h"

#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// One way of leaving the scope. Name becomes the test name suffix, and ActionRuns is the expected
// outcome.
struct TLeave {
    const char* Name;
    bool Throws;
    bool Dismissed;
    bool ActionRuns;
};

class ScopeGuardTest : public ::testing::TestWithParam<TLeave> {};

// Leaves a scope holding a dismissable guard the way the case says; returns
// whether the error, if any, came out.
bool Leave(const TLeave& Case, int& Runs)
{
    try {
        // The guard is destroyed as the try block is left and before the catch handler runs, so
        // Runs is already counted when Leave returns.
        DismissableScopeGuard guard([&] { ++Runs; });
        if (Case.Throws)
            throw std::runtime_error("work failed");
        if (Case.Dismissed)
            guard.Dismiss();
    } catch (const std::runtime_error&) {
        return true;
    }
    return false;
}

TEST_P(ScopeGuardTest, TheActionRunsOnceAtTheEndUnlessDismissed)
{
    int runs = 0;
    EXPECT_EQ(Leave(GetParam(), runs), GetParam().Throws);
    EXPECT_EQ(runs, GetParam().ActionRuns ? 1 : 0);
}

// Error throws without dismissing, so the action still runs. Only an explicit Dismiss on the
// normal path skips it.
INSTANTIATE_TEST_SUITE_P(Ends, ScopeGuardTest,
                         ::testing::Values(TLeave{"Normal", false, false, true}, TLeave{"Error", true, false, true},
                                           TLeave{"Dismissed", false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ScopeGuard, RunsAtEveryEndOfItsScope)
{
    std::string log;
    for (bool fail : {false, true}) {
        try {
            ScopeGuard restore([&] { log += "restored;"; });
            log += "work;";
            if (fail)
                throw std::runtime_error("failed");
        } catch (const std::runtime_error& E) {
            log += E.what();
        }
    }
    // "restored;" comes before "failed" because the guard runs while the try block unwinds, before
    // the handler appends the message.
    EXPECT_EQ(log, "work;restored;work;restored;failed");
}

TEST(ScopeGuard, AnActionThatFailsOnTheNormalPathThrows)
{
    // With no other exception active, the action's exception propagates out of the guard's
    // destructor to the caller.
    EXPECT_THROW({ ScopeGuard restore([] { throw std::logic_error("restore failed"); }); }, std::logic_error);
}

TEST(ScopeGuard, WhileAnErrorUnwindsAFailingActionLeavesThatErrorToReport)
{
    try {
        // If this failure escaped while "work failed" was unwinding, the program would terminate.
        // Instead, it must be dropped so the original error reaches the handler.
        ScopeGuard restore([] { throw std::logic_error("restore failed"); });
        throw std::runtime_error("work failed");
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "work failed");
    }
}

// A guard made while an error unwinds (in a destructor) still runs its
// action's failures through to its own scope.
TEST(ScopeGuard, AGuardMadeDuringUnwindingReportsItsOwnScopesFailure)
{
    struct TCleanup {
        bool* Caught;
        ~TCleanup()
        {
            try {
                ScopeGuard restore([] { throw std::logic_error("restore failed"); });
            } catch (const std::logic_error&) {
                *Caught = true;
            }
        }
    };
    bool caught = false;
    try {
        TCleanup cleanup{&caught};
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    // caught shows that the inner guard threw into the destructor's own try block, even though an
    // outer exception was still unwinding.
    EXPECT_TRUE(caught);
}

TEST(UpdateScope, ChangesInsideTheScopeAreAnnouncedOnceWhenItEnds)
{
    for (bool fail : {false, true}) {
        TStringList list;
        int changes = 0;
        list.OnChange = [&](TObject*) { ++changes; };
        try {
            // The update scope begins an update on the list and ends it when the block is left, on
            // the error path too. The two Adds therefore raise OnChange once, at the end.
            TUpdateScope update(list);
            list.Add("one");
            list.Add("two");
            EXPECT_EQ(changes, 0);
            if (fail)
                throw std::runtime_error("filling failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(changes, 1) << (fail ? "after an error" : "after the normal end");
        // Once the update has ended, each change is announced immediately.
        list.Add("three");
        EXPECT_EQ(changes, 2) << "the update ended";
    }
}

} // namespace
