// The wait control's count-down on the manual clock, and what WaitForEnd
// lets through.
#include "lookup/Wait.h"

#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/Sound.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A message number above WM_USER, so no system message shares it; posting it to the probe runs
// OnProbe inside whatever loop is pumping messages at the time.
constexpr UINT WM_PROBE = WM_USER + 7;

// A control that counts the key presses and probes it gets; a probe can
// run an action.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // A press is counted before the message is handed on, so Presses shows whether a key or a
    // click got past any filter in the loop that dispatched it.
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_LBUTTONDOWN)
            ++Presses;
        if (Message.Msg == WM_PROBE && OnProbe)
            OnProbe();
        TCustomControl::WndProc(Message);
    }
    int Presses = 0;
    std::function<void()> OnProbe;
};

class WaitTest : public ::testing::Test {
protected:
    // Both controls are created with the form as owner and put on it as parent; the members above
    // are built first in declaration order, so the manual clock and the application exist before
    // the form.
    WaitTest()
    {
        wait->SetParent(&form);
        probe->SetParent(&form);
    }

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope application;
    TForm form{nullptr};
    TWait* wait = new TWait(&form);
    TProbe* probe = new TProbe(&form);
};

TEST_F(WaitTest, CountsDownAndRunsOut)
{
    // The caption holds the starting count.
    wait->SetCaption("3");
    std::vector<int32_t> remaining;
    std::vector<std::string> captions;
    int timeouts = 0;
    // OnWait runs before the caption changes: at the first tick it gets 2 while the caption still
    // reads "3".
    wait->OnWait = [&](TObject*, int32_t left) {
        remaining.push_back(left);
        captions.push_back(wait->Caption());
    };
    wait->OnTimeout = [&](TObject*) { ++timeouts; };
    uint64_t start = CurrentClock().Now();
    wait->WaitForEnd();
    EXPECT_EQ(remaining, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(captions, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(wait->Caption(), "3") << "the count returns to its start";
    EXPECT_EQ(wait->ModalResult(), mrCancel);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(wait->Running());
    // Each tick moves the manual clock by one interval, so three ticks of the default interval
    // give 3000.
    EXPECT_EQ(CurrentClock().Now() - start, 3000u) << "three ticks of the default interval";

    // After the run the caption is back at "3", so the second run counts 3, 2, 1 again: 3 × 250 =
    // 750.
    wait->SetInterval(250);
    start = CurrentClock().Now();
    wait->WaitForEnd();
    EXPECT_EQ(CurrentClock().Now() - start, 750u) << "the same control starts again with the same count";
}

TEST_F(WaitTest, StartReadsTheCountFromTheCaption)
{
    struct Case {
        const char* caption;
        const char* started;
    } cases[] = {{"  12 seconds", "  12 seconds"}, {"none", "15"}, {"", "15"}, {"0", "15"}};
    for (const Case& c : cases) {
        wait->SetCaption(c.caption);
        wait->Start();
        EXPECT_EQ(wait->Caption(), c.started) << c.caption;
        wait->Stop();
        // Stop puts back a caption whose leading number is the one the count started from.
        EXPECT_EQ(detail::LeadingNumber(wait->Caption()), detail::LeadingNumber(c.started)) << c.caption;
    }
}

TEST_F(WaitTest, SwallowsUserInputWhileOtherMessagesRun)
{
    int stops = 0;
    wait->OnWaitStop = [&](TObject*) { ++stops; };
    // The probe is posted last, so the key and the click reach the loop first; stopping from a
    // handler ends the wait with mrOk instead of the timeout's mrCancel.
    probe->OnProbe = [&] { wait->Stop(); };
    PostMessageA(probe->Handle(), WM_KEYDOWN, 'A', 0);
    PostMessageA(probe->Handle(), WM_LBUTTONDOWN, 0, 0);
    PostMessageA(probe->Handle(), WM_PROBE, 0, 0);
    uint32_t beeps = detail::BeepCount();
    uint64_t start = CurrentClock().Now();
    wait->WaitForEnd();
    EXPECT_EQ(wait->ModalResult(), mrOk);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(probe->Presses, 0);
    // Each swallowed key press and click beeps once, and neither of them reaches the probe.
    EXPECT_EQ(detail::BeepCount() - beeps, 2u);
    EXPECT_EQ(CurrentClock().Now(), start) << "stopped before the first tick";

    PostMessageA(probe->Handle(), WM_KEYDOWN, 'A', 0);
    Application->ProcessMessages();
    EXPECT_EQ(probe->Presses, 1) << "keys reach controls again once the wait is over";
}

TEST_F(WaitTest, AQuitOfTheProgramEndsTheWaitAtOnce)
{
    int timeouts = 0;
    wait->OnTimeout = [&](TObject*) { ++timeouts; };
    wait->SetCaption("10");
    // Terminate is set before the wait begins; WaitForEnd sees it and returns without a tick and
    // without OnTimeout.
    Application->Terminate();
    const uint64_t start = CurrentClock().Now();
    wait->WaitForEnd();
    EXPECT_EQ(CurrentClock().Now(), start) << "no tick runs after the quit";
    EXPECT_FALSE(wait->Running());
    EXPECT_EQ(timeouts, 0);
    EXPECT_TRUE(Application->Terminated()) << "the quit stays for the program's loop";
}

} // namespace

#include "platform/win/user/WindowPaint.h"
#include "tests/platform/classes/controls/PixelRows.h"

namespace {

TEST_F(WaitTest, PaintsWhatIsLeftAsABar)
{
    form.Show();
    wait->SetBounds(0, 0, 192, 32);
    wait->Start(); // from 60
    struct Case {
        const char* caption;
        int32_t barEnd; // (count * 185 / 60) from column 3
    } cases[] = {{"30", 3 + 92}, {"60", 3 + 185}, {"1", 3 + 3}, {"0", 3}};
    for (const Case& c : cases) {
        wait->SetCaption(c.caption);
        detail::TSurface capture = detail::CaptureWindow(wait->Handle());
        EXPECT_EQ(PixelRow(capture, 5, 0, 3), "WWW") << c.caption;
        EXPECT_EQ(PixelRow(capture, 5, 3, c.barEnd), std::string(size_t(c.barEnd - 3), 'N')) << c.caption;
        EXPECT_EQ(PixelRow(capture, 5, c.barEnd, 192), std::string(size_t(192 - c.barEnd), 'W')) << c.caption;
        // Row 28 lies below the bar for every count, so it is white all across.
        EXPECT_EQ(PixelRow(capture, 28, 0, 192), std::string(192, 'W')) << c.caption << ": 4 pixels above the bottom";
    }
    wait->Stop();
}

} // namespace
