/*
 * Tests the application object's loop and services against the test machine's manual clock. It
 * covers nested waits through PumpMessagesUntil, the quit that Terminate leaves in the queue, idle
 * handling, timers, exceptions reaching the loop, minimizing and restoring, topmost forms, help
 * requests, and the screen's forms and cursors. Probe messages counted by a hidden control show
 * which messages were handled and when. When the loop has nothing to do it jumps the clock to the
 * next due timer, so elapsed times are exact.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/MessagePump.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

constexpr UINT WM_PROBE = WM_USER + 7;

// A hidden window that counts the probe messages it gets.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_PROBE)
            ++Probes;
        TCustomControl::WndProc(Message);
    }
    int Probes = 0;
};

// The class library's nested message loop: it handles messages as the main
// loop does until its condition holds, sleeps (on the manual clock: jumps)
// while nothing is queued, and ends at a quit, which the main loop still sees.
class MessagePumpTest : public FormTest {
protected:
    // The probe is owned by Form, which is declared before it, and is placed inside it.
    MessagePumpTest() { Probe->SetParent(&Form); }

    void PostProbes(int Count)
    {
        for (int I = 0; I < Count; ++I)
            PostMessageA(Probe->Handle(), WM_PROBE, 0, 0);
    }

    TForm Form{nullptr};
    TProbe* Probe = new TProbe(&Form);
};

TEST_F(MessagePumpTest, HandlesMessagesUntilDoneAndNoFurther)
{
    int Seen = 0;
    Application->OnMessage = [&Seen](MSG& Msg, bool&) { Seen += Msg.message == WM_PROBE; };
    PostProbes(5);
    // Five probes are queued but the wait stops after the third, and each message it handled also
    // passed through OnMessage.
    EXPECT_TRUE(PumpMessagesUntil([this] { return Probe->Probes == 3; }));
    EXPECT_EQ(Probe->Probes, 3) << "the wait ends as soon as its condition holds";
    EXPECT_EQ(Seen, 3) << "through the application's OnMessage, as the main loop";

    EXPECT_TRUE(PumpMessagesUntil([] { return true; }));
    EXPECT_EQ(Probe->Probes, 3) << "nothing is handled when the condition already holds";
    // A normal pump then handles the two left in the queue.
    Pump();
    EXPECT_EQ(Probe->Probes, 5);
}

TEST_F(MessagePumpTest, SleepsUntilATimerIsDue)
{
    TTimer Timer(nullptr);
    Timer.SetInterval(700);
    int Ticks = 0;
    Timer.OnTimer = [&Ticks](TObject*) { ++Ticks; };
    const uint64_t Start = CurrentClock().Now();
    EXPECT_TRUE(PumpMessagesUntil([&Ticks] { return Ticks == 2; }));
    // Two ticks of 700 take exactly 1400 on the clock, because an empty queue makes the wait jump
    // to the next due timer rather than spin.
    EXPECT_EQ(CurrentClock().Now() - Start, 1400u);
}

TEST_F(MessagePumpTest, AQuitEndsTheWaitAndStaysForTheMainLoop)
{
    // The quit comes after every posted message, even one posted after Terminate, so both probes
    // are handled before the wait returns false.
    PostProbes(1);
    Application->Terminate();
    PostProbes(1);
    EXPECT_FALSE(PumpMessagesUntil([] { return false; })) << "a wait whose condition never holds ends at the quit";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Probe->Probes, 2) << "messages posted before the quit are handled first";

    // Once the application is terminated, waits return false at once and leave this probe in the
    // queue.
    PostProbes(1);
    EXPECT_FALSE(PumpMessagesUntil([] { return false; })) << "and every later wait ends at once";
    EXPECT_EQ(Probe->Probes, 2);
}

} // namespace

TEST_F(FormTest, TerminateTakesEffectAfterTheMessagesQueuedBeforeIt)
{
    TForm Form(nullptr);
    auto* Probe = new TProbe(&Form);
    Probe->SetParent(&Form);
    PostMessageA(Probe->Handle(), WM_PROBE, 0, 0);
    Application->Terminate();
    PostMessageA(Probe->Handle(), WM_PROBE, 0, 0);
    // Terminate does not end anything by itself; the quit is seen only when the queue is pumped.
    EXPECT_FALSE(Application->Terminated());
    Pump();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Probe->Probes, 2); // posted messages come before the quit
}

// A program's end that no loop saw (a test that ends its program) goes with
// its application: the next application on the thread runs on.
TEST(ApplicationScopeTest, AQuitLeftUnseenEndsNoLaterApplication)
{
    TTemporaryMachine Machine;
    ScopedManualClock Clock{1000};
    {
        TApplicationScope Ended;
        Application->Terminate();
    }
    TApplicationScope Next;
    // Terminate in the first scope leaves a quit that no loop read; the new scope's loop does not
    // see it.
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(FormTest, OnIdleKeepsTheLoopFromWaitingUntilDone)
{
    TTimer Timer(nullptr);
    Timer.SetInterval(500);
    int Ticks = 0;
    Timer.OnTimer = [&](TObject*) { ++Ticks; };
    int IdleCalls = 0;
    // Done becomes true only on the fourth call, since 1, 2 and 3 are not above 3. The first three
    // HandleMessage calls idle without waiting, so the clock stays put. The fourth waits and the
    // clock jumps 500 to the timer. The fifth finds the timer's message and handles it without
    // idling, so IdleCalls stays 4.
    Application->OnIdle = [&](TObject*, bool& Done) { Done = ++IdleCalls > 3; };
    const uint64_t Start = CurrentClock().Now();
    for (int I = 0; I < 3; ++I)
        Application->HandleMessage(); // idle, not done: no wait
    EXPECT_EQ(CurrentClock().Now(), Start);
    EXPECT_EQ(Ticks, 0);
    Application->HandleMessage(); // idle and done: waits, the clock jumps to the timer
    EXPECT_EQ(CurrentClock().Now(), Start + 500);
    Application->HandleMessage();
    EXPECT_EQ(Ticks, 1);
    EXPECT_EQ(IdleCalls, 4);
}

TEST_F(FormTest, ExceptionsReachingTheLoopGoToOnExceptionExceptAborts)
{
    TTimer Timer(nullptr);
    Timer.SetInterval(100);
    int Raised = 0;
    // Odd raises throw a conversion error and even ones call Abort; of four raises, only the two
    // errors reach OnException, each with the timer as Sender.
    Timer.OnTimer = [&](TObject*) {
        if (++Raised % 2)
            throw EConvertError("Bad number");
        Abort();
    };
    std::vector<std::string> Seen;
    Application->OnException = [&](TObject* Sender, const Exception& E) {
        Seen.push_back(E.Message() + (Sender == &Timer ? " from the timer" : ""));
    };
    RunUntil([&] { return Raised == 4; });
    EXPECT_EQ(Seen, (std::vector<std::string>{"Bad number from the timer", "Bad number from the timer"}));
}

TEST_F(FormTest, WithoutOnExceptionTheErrorIsShownInAMessageBox)
{
    TForm Form(nullptr);
    Form.OnResize = [](TObject*) { throw Exception("Cannot resize"); };
    // With no OnException the error appears in a message form whose text ends with a full stop;
    // the scripted OK is used up when the resize raises.
    user.Answer("TMessageForm", "Cannot resize.", IDOK);
    Form.SetBounds(0, 0, 300, 200);
    Form.HandleNeeded();
    Form.SetWidth(310);
    EXPECT_EQ(user.Pending(), 0u);
}

TEST_F(FormTest, ANewIntervalWhileEnabledRestartsTheCount)
{
    TTimer Timer(nullptr);
    Timer.SetInterval(100);
    std::vector<uint64_t> Fired;
    const uint64_t Start = CurrentClock().Now();
    Timer.OnTimer = [&](TObject*) { Fired.push_back(CurrentClock().Now() - Start); };
    clock.Advance(60);
    Timer.SetInterval(80); // counts from 60 now: due at 140, not at 80 or 100
    RunUntil([&] { return Fired.size() == 2; });
    // The second firing comes one interval after the first: 140 plus 80 gives 220.
    EXPECT_EQ(Fired, (std::vector<uint64_t>{140, 220}));

    Timer.SetEnabled(false);
    clock.Advance(1000);
    Pump();
    EXPECT_EQ(Fired.size(), 2u);
    Timer.SetEnabled(true); // enabling starts a whole period
    clock.Advance(79);
    Pump();
    EXPECT_EQ(Fired.size(), 2u);
    clock.Advance(1);
    Pump();
    EXPECT_EQ(Fired.size(), 3u);
    Timer.SetInterval(0); // an interval of 0 stops it
    clock.Advance(1000);
    Pump();
    EXPECT_EQ(Fired.size(), 3u);
}

TEST_F(FormTest, MinimizeAndRestoreTheApplication)
{
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->Show();
    std::vector<std::string> Events;
    Application->OnMinimize = [&](TObject*) { Events.push_back("Minimize"); };
    Application->OnRestore = [&](TObject*) { Events.push_back("Restore"); };
    SendMessageA(Main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(Main->Handle()));
    EXPECT_TRUE(Application->Minimized());
    Application->Minimize(); // already minimized: nothing happens
    SendMessageA(Main->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(Main->Handle()));
    // Each transition fires its event once, and the repeated Minimize adds none.
    EXPECT_EQ(Events, (std::vector<std::string>{"Minimize", "Restore"}));
}

// The application's own window stays hidden whatever it is asked to do by
// system command (a later instance restores the program through it): it
// minimizes and restores the program instead of showing itself.
TEST_F(FormTest, SystemCommandsToTheApplicationWindowActOnTheProgramAndNeverShowIt)
{
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->Show();
    SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(Main->Handle()));
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(Main->Handle()));
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsWindowVisible(Application->Handle())) << "restoring a program that is not minimized";
}

TEST_F(FormTest, TopmostFormsStepBackWhileNormalizedAndReturnAfterwards)
{
    TForm OnTop(nullptr);
    OnTop.SetFormStyle(fsStayOnTop);
    OnTop.Show();
    auto IsTopMost = [&] { return (GetWindowLongA(OnTop.Handle(), GWL_EXSTYLE) & LONG(WS_EX_TOPMOST)) != 0; };
    // Normalizing twice takes two restores: the levels are counted, and the form is topmost again
    // only when the count is back to zero.
    Application->NormalizeAllTopMosts();
    Application->NormalizeAllTopMosts();
    EXPECT_FALSE(IsTopMost());
    Application->RestoreTopMosts();
    EXPECT_FALSE(IsTopMost()); // still one level to go
    Application->RestoreTopMosts();
    EXPECT_TRUE(IsTopMost());
}

TEST_F(FormTest, HelpRequestsGoToOnHelpFirst)
{
    bool CallHelp = false;
    // When OnHelp clears Call, its return is the answer. When it sets Call, the request goes on to
    // the help file, so the answer depends on whether a file is set rather than on OnHelp's
    // return.
    Application->OnHelp = [&](WORD, int32_t Data, bool& Call) {
        Call = CallHelp;
        return Data == 5;
    };
    EXPECT_TRUE(Application->HelpContext(5));
    // A request handled by OnHelp alone is not recorded.
    EXPECT_TRUE(Application->HelpRequests().empty());
    CallHelp = true;
    EXPECT_FALSE(Application->HelpContext(6)); // no help file
    Application->SetHelpFile("C:\\VELMORIN\\VELMORIN.HLP");
    EXPECT_TRUE(Application->HelpContext(7));
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    EXPECT_EQ(Application->HelpRequests()[0].HelpFile, "C:\\VELMORIN\\VELMORIN.HLP");
}

TEST_F(FormTest, AHelpTopicIsAskedForByKeyword)
{
    WORD Asked = 0;
    Application->OnHelp = [&](WORD Command, int32_t, bool&) {
        Asked = Command;
        return false;
    };
    Application->SetHelpFile("VELMORIN.HLP");
    // A keyword jump uses HELP_KEY both for OnHelp and for the recorded request, and succeeds with
    // the help file set even though OnHelp returned false.
    EXPECT_TRUE(Application->HelpJump("Introduction"));
    EXPECT_EQ(Asked, HELP_KEY);
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    EXPECT_EQ(Application->HelpRequests()[0].Command, HELP_KEY);
    EXPECT_EQ(Application->HelpRequests()[0].Topic, "Introduction");
}

TEST_F(FormTest, ScreenKnowsTheMachinesScreenAndTheForms)
{
    // The test machine's screen is 800 by 600 at 96 pixels per inch.
    EXPECT_EQ(Screen->Width(), 800);
    EXPECT_EQ(Screen->Height(), 600);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    const int32_t Before = Screen->FormCount();
    {
        TForm Form(nullptr);
        // A form joins the end of the screen's list when constructed and leaves it when destroyed.
        EXPECT_EQ(Screen->FormCount(), Before + 1);
        EXPECT_EQ(Screen->Forms(Before), &Form);
    }
    EXPECT_EQ(Screen->FormCount(), Before);
}

TEST_F(FormTest, ScreenCursorsHoldTheStandardOnesAndTheProgramsOwn)
{
    EXPECT_EQ(Screen->Cursors(crHourGlass), LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT)));
    EXPECT_EQ(Screen->Cursors(5), Screen->Cursors(crArrow)); // none yet: the arrow
    const HCURSOR Hand = LoadCursorA(HInstance, "HANDPOINTER");
    ASSERT_NE(Hand, 0u);
    Screen->SetCursors(5, Hand);
    EXPECT_EQ(Screen->Cursors(5), Hand);

    TForm Form(nullptr);
    auto* Box = new TTestBox(&Form);
    Box->SetParent(&Form);
    Box->SetCursor(5);
    Form.Show();
    // The message asks for the cursor over the box's client area on a mouse move, which brings up
    // the box's own cursor 5.
    SendMessageA(Box->Handle(), WM_SETCURSOR, Box->Handle(), MAKELPARAM(1, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), Hand);
    Screen->SetCursor(crHourGlass); // the screen's cursor wins over the control's
    SendMessageA(Box->Handle(), WM_SETCURSOR, Box->Handle(), MAKELPARAM(1, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHourGlass));
}
