/*
 * Checks forms end to end: reading a stored form with nested controls and named handlers, writing
 * it back, routing mouse and keyboard messages, tab order, the event order from create to destroy,
 * close actions, window styles, placement, embedding forms in forms, font inheritance and scaling.
 * `TNestedForm` loads its layout through `InitForm` and binds handlers by the names registered in
 * its meta class, logging each event into its own `Log`. `TLoggingForm` logs every form event into
 * one static list shared by all its instances, so tests clear it first, and its close behaviour is
 * driven by `AllowClose` and `CloseAction`. Messages are posted and then handled by `Pump`, so
 * each expectation follows a `Pump`.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

// A form class with a stored form (FORM/TNestedForm.dfm) and handlers bound
// by name.
class TNestedForm : public TForm {
public:
    // `InitForm` loads the stored layout, so every component and handler binding exists once the
    // constructor returns.
    explicit TNestedForm(TComponent* AOwner) : TForm(AOwner) { InitForm(); }
    // The builder maps handler names to member functions; the stored form's event names must match
    // these strings for the reader to bind them.
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TNestedForm>("TNestedForm", &TForm::StaticClass())
                                            .Handler("FormCreate", &TNestedForm::FormCreate)
                                            .Handler("FormShow", &TNestedForm::FormShow)
                                            .Handler("MarkClick", &TNestedForm::MarkClick)
                                            .Handler("TickTimer", &TNestedForm::TickTimer)
                                            .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The component count at `OnCreate` shows whether the whole form was read before the event:
    // the stored form has 6 components.
    void FormCreate(TObject*) { Log.push_back("Create " + std::to_string(ComponentCount())); }
    void FormShow(TObject*) { Log.push_back("Show"); }
    // The sender is cast to `TComponent` to log its name, so only components are expected to be
    // bound to this handler.
    void MarkClick(TObject* Sender) { Log.push_back("Click " + static_cast<TComponent*>(Sender)->Name()); }
    void TickTimer(TObject*) { Log.push_back("Tick"); }

    // Returns null when the name is missing or the component has another type, which the tests'
    // `ASSERT_TRUE` checks catch.
    template <class T>
    T* Find(const char* Name) const
    {
        return dynamic_cast<T*>(FindComponent(Name));
    }

    std::vector<std::string> Log;
};

// A form built in code that logs its events.
class TLoggingForm : public TForm {
public:
    // The handlers are assigned before `InitForm`, so an `OnCreate` fired during it is already
    // logged.
    explicit TLoggingForm(TComponent* AOwner) : TForm(AOwner)
    {
        OnCreate = Logger("Create");
        OnShow = Logger("Show");
        OnHide = Logger("Hide");
        OnActivate = Logger("Activate");
        OnDeactivate = Logger("Deactivate");
        OnDestroy = Logger("Destroy");
        // `CanClose` takes `AllowClose`, so a test can refuse the close.
        OnCloseQuery = [this](TObject*, bool& CanClose) {
            Log().push_back("CloseQuery");
            CanClose = AllowClose;
        };
        OnClose = [this](TObject*, TCloseAction& Action) {
            Log().push_back("Close");
            // The action chosen here decides whether the form hides, stays, minimizes or is freed.
            Action = CloseAction;
        };
        InitForm();
    }
    // A function-local static shared by all instances; it outlives each form, so the `Destroy`
    // entry logged by a deleted form can still be read.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> Events;
        return Events;
    }
    bool AllowClose = true;
    TCloseAction CloseAction = caHide;

private:
    // Captures only the pointer, so `Event` must point at storage that lives as long as the
    // handler; string literals do.
    static TNotifyEvent Logger(const char* Event)
    {
        return [Event](TObject*) { Log().push_back(Event); };
    }
};

class StoredForm : public FormTest {
protected:
    // The class is registered before any test creates the form.
    StoredForm() { RegisterClass(TNestedForm::StaticClass()); }
};

} // namespace

TEST_F(StoredForm, ReadsNestedControlsReferencesAndHandlers)
{
    auto* Form = new TNestedForm(Application);
    auto* Header = Form->Find<TTestContainer>("Header");
    auto* Inner = Form->Find<TTestBox>("Inner");
    auto* Mark = Form->Find<TTestMark>("Mark");
    ASSERT_TRUE(Header && Inner && Mark);
    EXPECT_EQ(Inner->Parent(), Header);
    EXPECT_EQ(Mark->Parent(), Header);
    EXPECT_EQ(Header->Parent(), Form);
    // The stored form names `Second` as its active control.
    EXPECT_EQ(Form->ActiveControl(), Form->Find<TTestBox>("Second"));
    EXPECT_EQ(Form->Caption(), "Nested");
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Form->ClientHeight(), 200);
    // OnCreate comes after the whole form was read.
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"Create 6"}));
    // The aligned panel spans the client width at the top.
    EXPECT_EQ(Header->Width(), 300);
    EXPECT_EQ(Header->Top(), 0);
    EXPECT_EQ(Header->Height(), 30);

    // The window matches: a dialog frame around a 300 x 200 client area.
    RECT Client;
    // The window's real client rectangle matches the read `ClientWidth` and `ClientHeight`.
    GetClientRect(Form->Handle(), &Client);
    EXPECT_EQ(Client.right, 300);
    EXPECT_EQ(Client.bottom, 200);
    EXPECT_EQ(GetParent(Inner->Handle()), Header->Handle());
    // `FindControl` maps the window handle back to its control.
    EXPECT_EQ(FindControl(Inner->Handle()), Inner);
}

TEST_F(StoredForm, WritesControlsInsideTheirParentsAndTheOtherComponentsAfter)
{
    auto* Form = new TNestedForm(Application);
    // The written text is searched for whole lines, so indentation (two spaces per nesting level)
    // is part of each match.
    const std::string Text = WriteFormText(Form);
    const auto At = [&](const char* Line) {
        const size_t Found = Text.find(Line);
        EXPECT_NE(Found, std::string::npos) << Line << " in\n" << Text;
        return Found;
    };
    // Controls are written inside their parents, and the timer, which is not a control, comes
    // after all of them.
    const size_t Header = At("\n  object Header: TTestContainer\n"), Inner = At("\n    object Inner: TTestBox\n"),
                 Mark = At("\n    object Mark: TTestMark\n"), First = At("\n  object First: TTestBox\n"),
                 Tick = At("\n  object Tick: TTimer\n");
    EXPECT_LT(Header, Inner);
    EXPECT_LT(Inner, Mark);
    EXPECT_LT(Mark, First);
    EXPECT_LT(First, Tick);
}

TEST_F(StoredForm, ClickOnAGraphicControlReachesItsHandlerThroughItsParentsWindow)
{
    auto* Form = new TNestedForm(Application);
    Form->Show();
    auto* Header = Form->Find<TTestContainer>("Header");
    auto* Mark = Form->Find<TTestMark>("Mark");
    // The mouse moves in and out of the graphic control inside Header's window, which should give
    // one enter and one leave.
    PostMessageA(Header->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
    PostMessageA(Header->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(105, 10));
    PostMessageA(Header->Handle(), WM_LBUTTONDOWN, 1, MAKELPARAM(105, 10));
    // The release at (106, 11) is still over the mark, so the press and release make a click.
    PostMessageA(Header->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(106, 11));
    PostMessageA(Header->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
    Pump();
    // The click reaches the handler bound by name in the stored form.
    EXPECT_EQ(Form->Log.back(), "Click Mark");
    EXPECT_EQ(Mark->Notices, (std::vector<std::string>{"Mark enter", "Mark leave"}));
}

TEST_F(StoredForm, ReleasingAPressedButtonOutsideTheControlIsNoClick)
{
    auto* Form = new TNestedForm(Application);
    Form->Show();
    auto* Header = Form->Find<TTestContainer>("Header");
    PostMessageA(Header->Handle(), WM_LBUTTONDOWN, 1, MAKELPARAM(105, 10));
    // The release at x 200 is outside the mark, so no click is logged; `Log` is never empty here
    // because `Create 6` is always logged.
    PostMessageA(Header->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    Pump();
    EXPECT_NE(Form->Log.back(), "Click Mark");
}

TEST_F(StoredForm, TabFollowsTheTabOrderAcrossNestedControls)
{
    auto* Form = new TNestedForm(Application);
    Form->Show();
    auto* Inner = Form->Find<TTestBox>("Inner");
    auto* First = Form->Find<TTestBox>("First");
    auto* Second = Form->Find<TTestBox>("Second");
    // The stored active control has the focus as soon as the form is shown.
    EXPECT_TRUE(Second->Focused());
    EXPECT_EQ(Second->TabOrder(), 1);
    EXPECT_EQ(First->TabOrder(), 2);

    // Tab goes from `Second` (order 1) to `First` (order 2), wraps to `Inner` inside the header,
    // then continues.
    const std::vector<TWinControl*> Expected{First, Inner, Second, First};
    for (TWinControl* Next : Expected) {
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        Pump();
        EXPECT_EQ(Screen->ActiveControl(), Next);
        EXPECT_EQ(Form->ActiveControl(), Next);
    }
    // A control that cannot take the focus is passed over.
    Inner->SetEnabled(false);
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(Screen->ActiveControl(), Second);
    // Focusing a disabled control throws and leaves the focus where it was.
    EXPECT_THROW(Inner->SetFocus(), EInvalidOperation);
    EXPECT_EQ(Screen->ActiveControl(), Second);

    // A control freed on its own leaves the tab order with it.
    std::vector<TWinControl*> Before;
    // The tab order list is taken before and after deleting a control, to show the deleted control
    // leaves it.
    Form->GetTabOrderList(Before);
    delete First;
    std::vector<TWinControl*> After;
    Form->GetTabOrderList(After);
    EXPECT_EQ(After.size(), Before.size() - 1);
    // With `First` gone and `Inner` disabled, Tab from `Second` finds nothing else and stays
    // there.
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(Screen->ActiveControl(), Second);
}

TEST_F(StoredForm, KeyPreviewLetsTheFormSeeAndEatKeysFirst)
{
    auto* Form = new TNestedForm(Application);
    Form->Show();
    auto* Second = Form->Find<TTestBox>("Second");
    std::vector<std::string> Seen;
    // Setting `Key` to 0 in the form's handler consumes the key down, so the box's `OnKeyDown` is
    // not called for it.
    Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        Seen.push_back("form " + std::to_string(Key));
        if (Key == 'X')
            Key = 0;
    };
    Second->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Seen.push_back("box " + std::to_string(Key)); };
    Second->OnKeyPress = [&](TObject*, char& Key) { Seen.push_back(std::string("press ") + Key); };
    PostMessageA(Second->Handle(), WM_KEYDOWN, 'A', 1);
    Pump();
    PostMessageA(Second->Handle(), WM_KEYDOWN, 'X', 1);
    Pump();
    // 65 and 88 are 'A' and 'X'; the key press for 'x' still arrives, as the character comes from
    // a separate message, and it is lowercase because no Shift was held.
    EXPECT_EQ(Seen, (std::vector<std::string>{"form 65", "box 65", "press a", "form 88", "press x"}));
}

TEST_F(StoredForm, TheFormsTimerCallsItsHandler)
{
    auto* Form = new TNestedForm(Application);
    Form->Find<TTimer>("Tick")->SetEnabled(true);
    // Waits for two timer events after the creation entry.
    RunUntil([&] { return Form->Log.size() == 3; });
    EXPECT_EQ(Form->Log, (std::vector<std::string>{"Create 6", "Tick", "Tick"}));
}

TEST_F(FormTest, EventsComeInOrderFromCreateToDestroy)
{
    // The log is static, so earlier tests' entries are cleared first.
    TLoggingForm::Log().clear();
    auto* Form = new TLoggingForm(Application);
    Form->Show();
    Pump();
    Form->Close();
    Pump();
    EXPECT_FALSE(Form->Visible());
    delete Form;
    // Closing with the default `caHide` hides the form, so `Hide` and `Deactivate` follow `Close`;
    // `Destroy` comes only with the delete.
    EXPECT_EQ(TLoggingForm::Log(),
              (std::vector<std::string>{"Create", "Show", "Activate", "CloseQuery", "Close", "Hide", "Deactivate",
                                        "Destroy"}));
}

TEST_F(FormTest, CloseActionsDecideWhatBecomesOfTheForm)
{
    struct Case {
        bool AllowClose;
        TCloseAction Action;
        bool StaysVisible;
        bool Freed;
        TWindowState State;
    };
    // Only `caHide` with closing allowed hides the form; a refused close or `caNone` leaves it
    // shown, `caMinimize` minimizes it, and `caFree` frees it after the pump.
    const Case Cases[] = {
        {true, caHide, false, false, wsNormal}, {true, caNone, true, false, wsNormal},
        {false, caHide, true, false, wsNormal}, {true, caMinimize, true, false, wsMinimized},
        {true, caFree, true, true, wsNormal},
    };
    for (const Case& C : Cases) {
        auto* Form = new TLoggingForm(Application);
        Form->AllowClose = C.AllowClose;
        Form->CloseAction = C.Action;
        Form->Show();
        const int32_t Forms = Screen->FormCount();
        Form->Close();
        Pump();
        // A freed form leaves the screen's form list, so the count drops by one.
        EXPECT_EQ(Screen->FormCount(), C.Freed ? Forms - 1 : Forms) << C.Action;
        if (C.Freed)
            continue;
        EXPECT_EQ(Form->Visible(), C.StaysVisible) << C.Action;
        EXPECT_EQ(Form->WindowState(), C.State) << C.Action;
        delete Form;
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplicationsRun)
{
    TLoggingForm* Main = nullptr;
    Application->CreateForm(Main);
    EXPECT_EQ(Application->MainForm(), Main);
    // The close is posted before `Run`, so `Run` handles it and returns.
    PostMessageA(Main->Handle(), WM_CLOSE, 0, 0);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    // Closing the main form ends the application instead of hiding the form.
    EXPECT_TRUE(Main->Visible()); // the main form is not hidden, the program ends
}

TEST_F(FormTest, FormsBeingDestroyedWithTheApplicationHearNoActivation)
{
    // The second form's window goes first and activates the main form,
    // whose OnDestroy has run by then.
    TLoggingForm* Main = nullptr;
    TLoggingForm* Second = nullptr;
    Application->CreateForm(Main);
    Main->Show();
    Application->CreateForm(Second);
    Second->Show();
    Pump();
    ASSERT_TRUE(Second->Active());
    TLoggingForm::Log().clear();
    // Deleting the application frees both forms; only their two `Destroy` entries are logged, with
    // no activation events.
    delete Application;
    // The pointer is cleared so the freed object is not used again.
    Application = nullptr;
    EXPECT_EQ(TLoggingForm::Log(), (std::vector<std::string>{"Destroy", "Destroy"}));
}

TEST_F(FormTest, BorderStylesGiveTheirWindowStyles)
{
    struct Case {
        TFormBorderStyle Border;
        DWORD Style;
        DWORD ExStyle;
    };
    const Case Cases[] = {
        {bsNone, WS_POPUP, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {bsDialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_EX_TOOLWINDOW},
    };
    // Only these style bits are compared, because the window gets other bits as well.
    const DWORD Watched = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    for (const Case& C : Cases) {
        TForm Form(nullptr);
        Form.SetBorderStyle(C.Border);
        const auto Style = DWORD(GetWindowLongA(Form.Handle(), GWL_STYLE));
        const auto ExStyle = DWORD(GetWindowLongA(Form.Handle(), GWL_EXSTYLE));
        EXPECT_EQ(Style & Watched, C.Style) << C.Border;
        EXPECT_EQ(ExStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW), C.ExStyle) << C.Border;
    }
}

TEST_F(FormTest, ChangingTheBorderStyleOfAShownFormKeepsItShownWithItsClientArea)
{
    TForm Form(nullptr);
    Form.SetClientWidth(200);
    Form.Show();
    // The style change happens while the form is shown; it must stay visible and get the dialog
    // frame.
    Form.SetBorderStyle(bsDialog);
    EXPECT_TRUE(IsWindowVisible(Form.Handle()));
    EXPECT_EQ(GetWindowLongA(Form.Handle(), GWL_EXSTYLE) & LONG(WS_EX_DLGMODALFRAME), LONG(WS_EX_DLGMODALFRAME));
}

TEST_F(FormTest, ScreenCenteredFormsShowInTheMiddleOfTheScreen)
{
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 400, 300);
    Form.SetPosition(poScreenCenter);
    Form.Show();
    RECT R;
    GetWindowRect(Form.Handle(), &R);
    // For example, a 1024-pixel-wide screen gives a left edge of (1024 - 400) / 2 = 312.
    EXPECT_EQ(R.left, (Screen->Width() - 400) / 2);
    EXPECT_EQ(R.top, (Screen->Height() - 300) / 2);
    EXPECT_EQ(Screen->ActiveForm(), &Form);
}

TEST_F(FormTest, AMaximizedFormResizedWhileHiddenShowsMaximized)
{
    TForm Form(nullptr);
    Form.SetWindowState(wsMaximized);
    // The handle is created first, so the bounds below are set on an existing, hidden, maximized
    // window.
    Form.HandleNeeded();
    Form.SetBounds(0, 0, 400, 300); // as an OnCreate handler may
    EXPECT_EQ(Form.WindowState(), wsMaximized);
    Form.Show();
    EXPECT_TRUE(IsZoomed(Form.Handle()));
    EXPECT_EQ(Form.ClientWidth(), Screen->Width());
    Form.SetWindowState(wsNormal);
    EXPECT_EQ(Form.Width(), 400) << "the bounds set while hidden are the restored ones";
}

TEST_F(FormTest, StayOnTopFormsAreTopmostWindows)
{
    TForm Form(nullptr);
    // The topmost flag is set when the style is set and removed when it is set back.
    Form.SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(GetWindowLongA(Form.Handle(), GWL_EXSTYLE) & LONG(WS_EX_TOPMOST));
    Form.SetFormStyle(fsNormal);
    EXPECT_FALSE(GetWindowLongA(Form.Handle(), GWL_EXSTYLE) & LONG(WS_EX_TOPMOST));
}

TEST_F(FormTest, AFormPlacedInAnotherIsAChildWindowThatFollowsItsParent)
{
    TForm Outer(nullptr);
    auto* Panel = new TTestContainer(&Outer);
    Panel->SetParent(&Outer);
    Panel->SetBounds(10, 10, 200, 150);
    Outer.Show();
    TForm Inner(nullptr);
    Inner.SetBorderStyle(bsNone);
    // Client alignment makes the embedded form fill the panel and follow it when the panel is
    // resized.
    Inner.SetAlign(alClient);
    Inner.SetParent(Panel);
    Inner.Show();
    EXPECT_EQ(GetParent(Inner.Handle()), Panel->Handle());
    EXPECT_TRUE(GetWindowLongA(Inner.Handle(), GWL_STYLE) & LONG(WS_CHILD));
    EXPECT_EQ(Inner.Width(), 200);
    EXPECT_EQ(GetParentForm(&Inner), &Outer);
    // Shrinking the panel to 120 x 90 resizes the client-aligned form to the same size.
    Panel->SetBounds(10, 10, 120, 90);
    EXPECT_EQ(Inner.Width(), 120);
    EXPECT_EQ(Inner.Height(), 90);
    Inner.SetParent(nullptr);
}

// Forms placed in a form over a client-aligned panel made before them, as a
// wizard's pages lie over its display panel: each page a colour and a button.
class EmbeddedFormsTest : public FormTest {
protected:
    // Builds a shown 300 x 200 outer form with a client-aligned panel, then two borderless page
    // forms over the panel's bounds, each with a button that records its page in `Clicked`.
    EmbeddedFormsTest()
    {
        Outer.SetBounds(0, 0, 300, 200);
        auto* Panel = new TTestContainer(&Outer);
        Panel->SetColor(clBlue);
        Panel->SetParent(&Outer);
        Panel->SetAlign(alClient);
        Outer.Show();
        for (TForm*& Page : Pages) {
            Page = new TForm(&Outer);
            Page->SetBorderStyle(bsNone);
            // `Pages[0]` is already assigned when this comparison runs, so the first page gets red
            // and the second lime.
            Page->SetColor(Page == Pages[0] ? clRed : clLime);
            Page->SetParent(&Outer);
            Page->SetBoundsRect(Panel->BoundsRect());
            auto* Button = new TButton(Page);
            // The button sits at (100, 80), 80 x 24, so (40, 12) is its middle.
            Button->SetBounds(100, 80, 80, 24);
            Button->SetParent(Page);
            Button->OnClick = [this, Page](TObject*) { Clicked = Page; };
        }
    }
    // Converts outer-form client coordinates to screen coordinates for the mouse and pixel checks.
    POINT ScreenPoint(int32_t X, int32_t Y) { return Outer.ClientToScreen(POINT{X, Y}); }
    void ClickAt(POINT Screen)
    {
        InjectMouseButton(WM_LBUTTONDOWN, Screen);
        InjectMouseButton(WM_LBUTTONUP, Screen);
        Pump();
        clock.Advance(GetDoubleClickTime() + 1); // the next click is no double click
    }
    // Returns the captured colour at a screen point, using the outer window's screen rectangle to
    // turn it into capture coordinates.
    TColor Seen(POINT Screen)
    {
        RECT Window;
        GetWindowRect(Outer.Handle(), &Window);
        const detail::TSurface Shot = detail::CaptureWindow(Outer.Handle());
        const uint32_t Pixel = Shot.Value(Screen.x - Window.left, Screen.y - Window.top);
        // Swaps the low and high bytes so the value compares with a `TColor`: 0x00112233 becomes
        // 0x00332211.
        return TColor(((Pixel >> 16) & 0xFF) | (Pixel & 0xFF00) | ((Pixel & 0xFF) << 16));
    }

    TForm Outer{nullptr};
    // Owned by `Outer`, so the pages are freed with it.
    TForm* Pages[2] = {};
    TForm* Clicked = nullptr;
};

// The form shown last is in front: it shows, and it (not the panel made
// before it, nor a page hidden since) takes the mouse.
TEST_F(EmbeddedFormsTest, TheFormShownLastTakesTheMouseWhereItShows)
{
    struct Case {
        int First, Last;
    };
    // In the case {0, 0} page 0 is shown twice, with page 1 hidden both times, so page 0 is in
    // front.
    for (const Case& Case : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(Case.First) + " then " + std::to_string(Case.Last));
        Clicked = nullptr;
        for (int Shown : {Case.First, Case.Last}) {
            // The other page is hidden before this one is shown, so at most one page is visible
            // after each step.
            Pages[1 - Shown]->Hide();
            Pages[Shown]->Show();
            Pump();
        }
        TForm* Front = Pages[Case.Last];
        EXPECT_EQ(Seen(ScreenPoint(20, 20)), Front->Color());
        // Each page owns exactly one component, its button, so index 0 is that button.
        auto* Button = static_cast<TButton*>(Front->Components(0));
        const POINT Middle = Button->ClientToScreen(POINT{40, 12});
        // The topmost window at the button's middle must be the front page's button, not the panel
        // or a hidden page.
        EXPECT_EQ(WindowFromPoint(Middle), Button->Handle());
        ClickAt(Middle);
        EXPECT_EQ(Clicked, Front);
    }
}

// Of two overlapping windowed controls, the one made later lies on top, as
// graphic controls do: it shows and takes the mouse.
TEST_F(FormTest, AControlMadeLaterLiesOverAnEarlierOne)
{
    TForm Outer(nullptr);
    Outer.SetBounds(0, 0, 300, 200);
    Outer.Show();
    std::vector<TTestContainer*> Boxes;
    // Both boxes cover the same 100 x 100 square; the lime one is created second.
    for (TColor Colour : {clRed, clLime}) {
        Boxes.push_back(new TTestContainer(&Outer));
        Boxes.back()->SetColor(Colour);
        Boxes.back()->SetBounds(10, 10, 100, 100);
        Boxes.back()->SetParent(&Outer);
    }
    Pump();
    const POINT Middle = Outer.ClientToScreen(POINT{60, 60});
    EXPECT_EQ(WindowFromPoint(Middle), Boxes[1]->Handle());
    // Capturing the first box's window at (50, 50) shows the second box's colour, so the later one
    // lies on top.
    const detail::TSurface Shot = detail::CaptureWindow(Boxes[0]->Handle());
    EXPECT_EQ(Shot.Value(50, 50) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FormTest, AFormFromAClassWithoutStoredFormIsAnError)
{
    class TNoResourceForm : public TForm {
    public:
        explicit TNoResourceForm(TComponent* AOwner) : TForm(AOwner) { InitForm(); }
        static const TMetaClass& StaticClass()
        {
            static const TMetaClass Class =
                TClassBuilder<TNoResourceForm>("TNoResourceForm", &TForm::StaticClass()).Build();
            return Class;
        }
        const TMetaClass& ClassType() const override { return StaticClass(); }
    };
    // `InitForm` finds no stored form for this class and throws from the constructor.
    EXPECT_THROW(TNoResourceForm Form(nullptr), EResNotFound);
}

TEST_F(FormTest, ControlsFollowTheirParentsFontUntilGivenTheirOwn)
{
    TForm Form(nullptr);
    auto* Panel = new TTestContainer(&Form);
    Panel->SetParent(&Form);
    auto* Follower = new TTestBox(&Form);
    Follower->SetParent(Panel);
    auto* Own = new TTestBox(&Form);
    Own->SetParent(Panel);
    // Giving a control its own font turns its `ParentFont` off.
    Own->Font()->SetName("Courier New");
    EXPECT_FALSE(Own->ParentFont());

    // The change spreads through the panel to the follower but skips the control with its own
    // font.
    Form.Font()->SetName("Arial");
    EXPECT_EQ(Panel->Font()->Name(), "Arial");
    EXPECT_EQ(Follower->Font()->Name(), "Arial");
    EXPECT_TRUE(Follower->ParentFont());
    EXPECT_EQ(Own->Font()->Name(), "Courier New");

    // Turning `ParentFont` back on makes the control take its parent's current font at once.
    Own->SetParentFont(true);
    EXPECT_EQ(Own->Font()->Name(), "Arial");
    EXPECT_FALSE(Form.ParentFont());
}

// A form stored at 120 pixels per inch shown on a 96 one: with Scaled its
// bounds and fonts shrink together (so texts still fit their labels);
// without, both stay as stored.
TEST_F(FormTest, AFormStoredAtAnotherResolutionScalesFontsWithBoundsOnlyWhenScaled)
{
    const struct {
        const char* Scaled;
        int32_t FormFont, OwnFont, OwnLeft, OwnWidth;
    } Cases[] = {
        {"True", -11, -16, 16, 80},
        {"False", -14, -20, 20, 100},
    };
    // The expected numbers below assume a 96-pixel-per-inch screen.
    ASSERT_EQ(Screen->PixelsPerInch(), 96);
    for (const auto& Case : Cases) {
        TForm Form(nullptr);
        // Scaling from 120 to 96 multiplies by 0.8: font -14 becomes -11, -20 becomes -16, left 20
        // becomes 16 and width 100 becomes 80; with `Scaled` false all stay as stored.
        ReadFormText(&Form,
                     std::string(R"(object Stored: TForm
  Font.Height = -14
  PixelsPerInch = 120
  Scaled = )") + Case.Scaled +
                         R"(
  object Own: TLabel
    Left = 20
    Top = 10
    Width = 100
    Height = 24
    AutoSize = False
    Caption = 'Own font'
    ParentFont = False
    Font.Height = -20
  end
  object Inherits: TLabel
    Left = 20
    Top = 40
    Caption = 'The form''s font'
  end
end
)");
        auto* Own = static_cast<TLabel*>(Form.FindComponent("Own"));
        auto* Inherits = static_cast<TLabel*>(Form.FindComponent("Inherits"));
        EXPECT_EQ(Form.Font()->Height(), Case.FormFont) << Case.Scaled;
        EXPECT_EQ(Own->Font()->Height(), Case.OwnFont) << Case.Scaled;
        // The label without its own font follows the form's font, scaled or not.
        EXPECT_EQ(Inherits->Font()->Height(), Case.FormFont) << Case.Scaled;
        EXPECT_TRUE(Inherits->ParentFont());
        EXPECT_EQ(Own->Left(), Case.OwnLeft) << Case.Scaled;
        EXPECT_EQ(Own->Width(), Case.OwnWidth) << Case.Scaled;
    }
}
