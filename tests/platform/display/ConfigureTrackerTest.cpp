/*
 * Runs each named TCase through one fresh TConfigureTracker. Request steps call Requested with the
 * rectangle the program asks for. Each telling from the server calls Configured with its rectangle
 * and whether it was synthetic, and the test checks the kind and the insisted flag returned. In
 * the cases, Own answers a waiting request and Repeated is a second telling of one change in the
 * other form. Other is a change nobody waits for, and Later is a changed answer passed over while
 * a later request waits.
 */
#include "platform/display/ConfigureTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TKind = TConfigureTracker::TKind;

// A step: the program asks for a place, or the server tells one (real or
// synthetic) and the tracker answers it.
struct TStep {
    // Request steps check nothing, so expected and insisted matter only for Real and Synthetic
    // steps.
    enum { Request, Real, Synthetic } what;
    RECT rect;
    // Own is the default, so Request steps need not give a kind.
    TKind expected = TKind::Own;
    // True only when the manager refuses a request the program made in answer to the manager's own
    // change; a refusal of the program's own move is no insistence.
    bool insisted = false;
};

struct TCase {
    std::string name;
    std::vector<TStep> steps;
};

// Distinct rectangles for the requests, and one for the window manager's maximizing.
constexpr RECT A{10, 10, 310, 210};
constexpr RECT B{40, 60, 340, 260};
constexpr RECT C{70, 90, 370, 290};
constexpr RECT Maximized{0, 0, 1024, 768};

class ConfigureTrackerTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ConfigureTrackerTest, TellsTheProgramsOwnConfiguresFromOthers)
{
    TConfigureTracker tracker;
    // Counts steps from 1 so a failure names the step that went wrong.
    int index = 0;
    for (const TStep& step : GetParam().steps) {
        ++index;
        if (step.what == TStep::Request) {
            tracker.Requested(step.rect);
            continue;
        }
        // The tracker keeps its state across the steps, so their order is what each case tests.
        const TConfigureTracker::TConfigure got = tracker.Configured(step.rect, step.what == TStep::Synthetic);
        EXPECT_EQ(int(got.kind), int(step.expected)) << "step " << index;
        EXPECT_EQ(got.insisted, step.insisted) << "step " << index;
    }
}

// In AnAnswerPassingEarlierRequestsLeavesNoneWaiting, requests A and B wait. The answer B is Own
// and drops A as well, so a later telling of A finds nothing waiting and is Other.
const std::vector<TCase> cases = {
    {"AGrantedRequestIsTheProgramsOwn", {{TStep::Request, A}, {TStep::Synthetic, A, TKind::Own}}},
    {"ARealAndASyntheticTellingOfOneChangeCountOnce",
     {{TStep::Request, A},
      {TStep::Real, A, TKind::Own},
      {TStep::Synthetic, A, TKind::Repeated},
      {TStep::Synthetic, B, TKind::Other},
      {TStep::Real, B, TKind::Repeated}}},
    {"AThirdTellingIsNoRepeat",
     {{TStep::Synthetic, B, TKind::Other}, {TStep::Real, B, TKind::Repeated}, {TStep::Synthetic, B, TKind::Other}}},
    {"TwoTellingsOfTheSameKindAreTwoChanges",
     {{TStep::Synthetic, B, TKind::Other}, {TStep::Synthetic, B, TKind::Other}}},
    // A drag: the answers to earlier moves come while later ones are on
    // their way; none takes the window back.
    {"AnswersToEarlierRequestsAreTheProgramsOwn",
     {{TStep::Request, A},
      {TStep::Request, B},
      {TStep::Request, C},
      {TStep::Real, A, TKind::Own},
      {TStep::Synthetic, A, TKind::Repeated},
      {TStep::Synthetic, B, TKind::Own},
      {TStep::Synthetic, C, TKind::Own}}},
    {"AnAnswerPassingEarlierRequestsLeavesNoneWaiting",
     {{TStep::Request, A}, {TStep::Request, B}, {TStep::Synthetic, B, TKind::Own}, {TStep::Synthetic, A, TKind::Other}}},
    {"ARequestTheManagerChangedIsAnothersChange", {{TStep::Request, A}, {TStep::Synthetic, B, TKind::Other}}},
    {"AChangedAnswerWhileALaterRequestWaitsIsPassedOver",
     {{TStep::Request, A}, {TStep::Request, C}, {TStep::Synthetic, B, TKind::Later}, {TStep::Synthetic, C, TKind::Own}}},
    {"AChangeNobodyAskedForIsAnothers", {{TStep::Synthetic, Maximized, TKind::Other}}},
    // The window manager maximized the window; the program made something
    // else of that and asked for it; the manager keeps the window where it is.
    {"ARefusalOfWhatTheProgramMadeOfAChangeInsists",
     {{TStep::Real, Maximized, TKind::Other},
      {TStep::Synthetic, Maximized, TKind::Repeated},
      {TStep::Request, A},
      {TStep::Synthetic, Maximized, TKind::Other, true},
      {TStep::Request, B},
      {TStep::Synthetic, B, TKind::Own}}},
    {"ARefusalOfTheProgramsOwnMoveIsNoInsistence",
     {{TStep::Synthetic, Maximized, TKind::Other},
      {TStep::Request, A},
      {TStep::Synthetic, A, TKind::Own},
      {TStep::Request, B},
      {TStep::Synthetic, A, TKind::Other}}},
};

// Each case's name becomes the test's name, so the names must stay unique and alphanumeric for
// gtest.
INSTANTIATE_TEST_SUITE_P(Configures, ConfigureTrackerTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return info.param.name; });

} // namespace
