// The X11 display under a virtual X server: a form of the standard controls
// shows as it paints headless, and X input (made with XTest, as a user's)
// clicks its button, types into it and drags and closes it by its caption.
#include "platform/display/X11Display.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/HintManager.h"
#include "platform/classes/controls/MenuTracking.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/WindowTestSupport.h"

#include "tests/support/Eventually.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <X11/keysym.h>

namespace {

constexpr const char* ShownFormText = R"(object ShownForm: TForm
  Left = 120
  Top = 90
  Width = 360
  Height = 240
  Caption = 'Shown on X'
  KeyPreview = True
  object NameLabel: TLabel
    Left = 16
    Top = 20
    Caption = '&Name:'
    FocusControl = NameEdit
  end
  object NameEdit: TEdit
    Left = 70
    Top = 16
    Width = 150
    Height = 21
  end
  object PressButton: TButton
    Left = 16
    Top = 60
    Width = 120
    Caption = 'Press me'
  end
  object OtherButton: TButton
    Left = 150
    Top = 60
    Caption = 'Other'
    Default = True
  end
  object Tracks: TListBox
    Left = 16
    Top = 100
    Width = 120
    Height = 60
    Items.Strings = (
      'First track'
      'Second track')
  end
  object Sites: TComboBox
    Left = 150
    Top = 100
    Width = 140
    Height = 21
    Items.Strings = (
      'North'
      'South'
      'East')
    Style = csDropDownList
  end
  object Loop: TCheckBox
    Left = 150
    Top = 140
    Width = 120
    Caption = 'Loop'
    Checked = True
  end
end
)";

class TShownForm : public TForm {
public:
    explicit TShownForm(TComponent* AOwner) : TForm(AOwner)
    {
        ReadFormText(this, ShownFormText);
        OnKeyPress = [this](TObject*, char& Key) { Typed += Key; };
        Button = dynamic_cast<TButton*>(FindComponent("PressButton"));
        Button->OnClick = [this](TObject*) { ++Clicks; };
        Edit = dynamic_cast<TEdit*>(FindComponent("NameEdit"));
        Combo = dynamic_cast<TComboBox*>(FindComponent("Sites"));
    }

    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_ENTERSIZEMOVE || Message.Msg == WM_EXITSIZEMOVE || Message.Msg == WM_SIZING)
            SizeMoves.push_back(Message.Msg);
        if (Message.Msg == WM_SIZE)
            Sizes.emplace_back(Message.WParam, Message.LParam);
        Moves += Message.Msg == WM_MOVE;
        PosChangings += Message.Msg == WM_WINDOWPOSCHANGING;
        Releases += Message.Msg == WM_LBUTTONUP;
        TForm::WndProc(Message);
        if (Message.Msg == WM_GETMINMAXINFO && MinTrackWidth)
            if (auto* Limits = PointerFromParam<MINMAXINFO>(Message.LParam))
                Limits->ptMinTrackSize.x = MinTrackWidth;
    }

    TButton* Button;
    TEdit* Edit;
    TComboBox* Combo;
    int Clicks = 0;
    int Releases = 0; // of the left button on the form itself
    std::string Typed;
    std::vector<UINT> SizeMoves;                  // WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE
    std::vector<std::pair<WPARAM, LPARAM>> Sizes; // WM_SIZE
    int Moves = 0;                                // WM_MOVE
    int PosChangings = 0;                         // WM_WINDOWPOSCHANGING
    LONG MinTrackWidth = 0;
};

class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
        server = std::make_unique<TXvfbServer>(800, 600, Manager());
        ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
        user = std::make_unique<TXUser>(server->Name());
        ASSERT_TRUE(user->Connected());
        display = std::make_unique<TX11Display>(server->Name());
        InstallDisplay(display.get());
        form = new TShownForm(Application);
        form->Show();
        ASSERT_TRUE(ShowsAsCaptured()) << "the screen never showed the form as it paints: " << DifferingPixels();
        // The layer remembers the last press for double clicks, and each
        // test's windows get the same handles: a press away from the button
        // keeps the previous test's last click from pairing with this one's.
        ClickAndSettle(POINT{FormRect().left + 250, FormRect().bottom - 20});
    }
    void TearDown() override
    {
        if (form && !form->ComponentState().Contains(csDestroying))
            delete form;
        InstallDisplay(nullptr);
        display.reset();
    }

    virtual TXvfbServer::TWindowManager Manager() const { return TXvfbServer::TWindowManager::None; }

    // Runs the message loop until `done`, for at most ten seconds.
    bool PumpUntil(const std::function<bool()>& done)
    {
        return Eventually(done, std::chrono::seconds(10), std::chrono::milliseconds(2),
                          [] { Application->ProcessMessages(); });
    }

    RECT FormRect()
    {
        RECT rect;
        GetWindowRect(form->Handle(), &rect);
        return rect;
    }

    // Pixels of the screen that differ from a window's headless capture.
    int Differing(HWND hwnd)
    {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        const detail::TSurface captured = detail::CaptureWindow(hwnd);
        const std::vector<uint32_t> shot = user->Screenshot(rect);
        if (shot.size() != size_t(captured.Width()) * size_t(captured.Height()))
            return -1;
        int differing = 0;
        for (int y = 0; y < captured.Height(); ++y)
            for (int x = 0; x < captured.Width(); ++x)
                differing += shot[size_t(y) * captured.Width() + x] != (captured.Value(x, y) & 0xFFFFFF);
        return differing;
    }
    // The layer resolves the mouse's target (the capture) as input comes in,
    // before the messages queued earlier ran; a person clicks slower than
    // the loop runs, XTest does not. A click is left to finish before the
    // next input: the server has made it, the layer's mouse is where it was
    // made, and the loop has nothing left to do (reading the connection
    // queues what is still unread there).
    void ClickAndSettle(POINT screen)
    {
        user->Click(screen);
        SettleAt(screen);
    }
    // Waits until a click made at `screen` has finished.
    void SettleAt(POINT screen)
    {
        Settle();
        POINT mouse{};
        GetCursorPos(&mouse);
        EXPECT_TRUE(mouse.x == screen.x && mouse.y == screen.y) << "the click was not where it was made";
    }
    // Waits until the server has made the input sent so far and the loop has
    // nothing left to do (reading the connection queues what is still unread).
    void Settle()
    {
        user->Sync();
        ASSERT_TRUE(PumpUntil([] {
            MSG msg;
            return !PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
        })) << "the input never finished";
    }
    // Drops the combo box's list down, picks its second item, drops it down
    // again and closes it by a click elsewhere.
    void PickFromTheDroppedDownList()
    {
        detail::TComboList* list = form->Combo->ListControl();
        const POINT arrow = ScreenPoint(form->Combo, POINT{form->Combo->ClientWidth() - 8, 8});
        user->Click(arrow);
        ASSERT_TRUE(PumpUntil([this] { return form->Combo->DroppedDown(); }));
        EXPECT_TRUE(PumpUntil([&] { return Differing(list->Handle()) == 0; })) << Differing(list->Handle());

        user->Click(ScreenPoint(list, POINT{10, list->ItemHeight() + 2}));
        ASSERT_TRUE(PumpUntil([this] { return !form->Combo->DroppedDown(); }));
        EXPECT_EQ(form->Combo->ItemIndex(), 1);
        EXPECT_TRUE(ShowsAsCaptured());

        ClickAndSettle(arrow);
        ASSERT_TRUE(PumpUntil([this] { return form->Combo->DroppedDown(); }));
        user->Click(POINT{700, 550});
        EXPECT_TRUE(PumpUntil([this] { return !form->Combo->DroppedDown(); }));
        EXPECT_EQ(form->Combo->ItemIndex(), 1);
    }
    int DifferingPixels() { return Differing(form->Handle()); }
    bool ShowsAsCaptured()
    {
        return PumpUntil([this] { return DifferingPixels() == 0; });
    }

    static POINT ScreenPoint(TWinControl* Control, POINT client)
    {
        ClientToScreen(Control->Handle(), &client);
        return client;
    }
    POINT OnButton() const { return ScreenPoint(form->Button, POINT{10, 10}); }

    // Runs xdotool, another program on the test's server, and waits for it.
    bool XDoTool(const std::string& arguments) { return server->Run("xdotool " + arguments); }
    static bool XDoToolInstalled() { return TXvfbServer::OnPath("xdotool"); }
    static std::string At(POINT screen) { return std::to_string(screen.x) + " " + std::to_string(screen.y); }

    TTemporaryMachine machine;
    TApplicationScope application;
    std::unique_ptr<TXvfbServer> server;
    std::unique_ptr<TXUser> user;
    std::unique_ptr<TX11Display> display;
    TShownForm* form = nullptr;
};

TEST_F(X11DisplayTest, AClickPressesTheButtonAndTheScreenFollowsItsLooks)
{
    user->MoveTo(OnButton());
    user->Button(1, true);
    ASSERT_TRUE(PumpUntil([this] { return form->Button->Pressed(); }));
    EXPECT_TRUE(ShowsAsCaptured()) << "the pushed-in look reaches the screen";
    user->Button(1, false);
    ASSERT_TRUE(PumpUntil([this] { return form->Clicks == 1; }));
    EXPECT_TRUE(ShowsAsCaptured()) << "the focused look reaches the screen";
    ClickAndSettle(POINT{OnButton().x + 200, OnButton().y + 80}); // beside the button: nothing
    user->Click(OnButton());
    ASSERT_TRUE(PumpUntil([this] { return form->Clicks == 2; }));
}

TEST_F(X11DisplayTest, KeysTypeWindows1252CharactersOfTheUsersLayoutIntoAnEdit)
{
    user->Click(ScreenPoint(form->Edit, POINT{20, 8}));
    ASSERT_TRUE(PumpUntil([this] { return form->Edit->Focused(); }));
    // A spare key of the server's keyboard types e acute, with Shift E acute.
    const unsigned int spare = user->MapSpareKey({XK_eacute, XK_Eacute});

    user->Key(XK_Shift_L, true);
    user->Type(XK_a);
    user->Key(XK_Shift_L, false);
    user->Type(XK_b);
    user->Type(XK_1);
    user->Type(XK_space);
    user->KeyCode(spare, true);
    user->KeyCode(spare, false);
    user->Key(XK_Shift_L, true);
    user->KeyCode(spare, true);
    user->KeyCode(spare, false);
    user->Key(XK_Shift_L, false);
    user->Type(XK_KP_Add);
    EXPECT_TRUE(PumpUntil([this] { return form->Typed.size() >= 7; }));
    EXPECT_EQ(form->Typed, "Ab1 \xE9\xC9+");
    EXPECT_EQ(form->Edit->Text(), "Ab1 \xE9\xC9+");
    EXPECT_TRUE(ShowsAsCaptured()) << "the typed text reaches the screen";
}

// Other programs (input methods, on-screen keyboards, xdotool on a window
// without the focus) send key events with XSendEvent: the server's keyboard
// does not change, the event's modifier state tells what is held, and a
// release may never come or go to another window.
struct SentKey {
    unsigned long keysym;
    bool down;
    unsigned int state;
};

struct SentKeysCase {
    const char* what;
    std::vector<SentKey> keys;
    std::string typed;
};

TEST_F(X11DisplayTest, KeysSentByAnotherProgramTypeWhatTheirStateSaysAndLeaveNoKeyHeld)
{
    user->Click(ScreenPoint(form->Edit, POINT{20, 8}));
    ASSERT_TRUE(PumpUntil([this] { return form->Edit->Focused(); }));
    const unsigned long window = user->FindWindow("Shown on X");
    ASSERT_NE(window, 0u);
    const SentKeysCase cases[] = {
        {"a press and its release", {{XK_k, true, 0}, {XK_k, false, 0}}, "k"},
        {"the same key again", {{XK_k, true, 0}, {XK_k, false, 0}, {XK_k, true, 0}, {XK_k, false, 0}}, "kk"},
        {"Shift held only in the state", {{XK_h, true, TXUser::ShiftHeld}, {XK_h, false, TXUser::ShiftHeld}}, "H"},
        {"Ctrl held only in the state", {{XK_a, true, TXUser::ControlHeld}, {XK_a, false, TXUser::ControlHeld}}, "\x01"},
        {"Shift released elsewhere", {{XK_Shift_L, true, 0}, {XK_c, true, 0}, {XK_c, false, 0}}, "c"},
        {"Alt released elsewhere", {{XK_Alt_L, true, 0}, {XK_b, true, 0}, {XK_b, false, 0}}, "b"},
        {"Alt and a key as xdotool sends them",
         {{XK_Alt_L, true, TXUser::AltHeld},
          {XK_m, true, TXUser::AltHeld},
          {XK_Alt_L, false, TXUser::AltHeld},
          {XK_m, false, 0},
          {XK_n, true, 0},
          {XK_n, false, 0}},
         "n"},
    };
    for (const SentKeysCase& test : cases) {
        form->Typed.clear();
        for (const SentKey& key : test.keys)
            user->SendKey(window, key.keysym, key.down, key.state);
        // A key typed as the user types it shows that nothing is left held.
        user->Type(XK_z);
        EXPECT_TRUE(PumpUntil([&] { return form->Typed.size() >= test.typed.size() + 1; })) << test.what;
        EXPECT_EQ(form->Typed, test.typed + "z") << test.what;
        Settle();
    }
}

TEST_F(X11DisplayTest, TheCaptionDragsTheWindowAndItsCloseButtonClosesIt)
{
    const RECT before = FormRect();
    user->MoveTo(POINT{before.left + 60, before.top + 12});
    user->Button(1, true);
    user->MoveTo(POINT{before.left + 90, before.top + 40});
    user->MoveTo(POINT{before.left + 160, before.top + 112});
    user->Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return FormRect().left == before.left + 100; }));
    EXPECT_EQ(FormRect().top, before.top + 100);
    EXPECT_TRUE(ShowsAsCaptured()) << "the X window moved with it";

    const RECT moved = FormRect();
    user->Click(POINT{moved.right - 12, moved.top + 12});
    EXPECT_TRUE(PumpUntil([this] { return !IsWindowVisible(form->Handle()); }));
}

TEST_F(X11DisplayTest, TwoQuickClicksMakeADoubleClickAndTheWheelScrollsTheFocus)
{
    std::vector<std::pair<UINT, WPARAM>> got;
    Application->OnMessage = [&got](MSG& Msg, bool&) {
        if (Msg.message == WM_LBUTTONDBLCLK || Msg.message == WM_MOUSEWHEEL)
            got.emplace_back(Msg.message, Msg.wParam);
    };
    const POINT onForm{FormRect().left + 200, FormRect().top + 150};
    user->Click(onForm);
    user->Click(onForm);
    user->Button(4, true);
    user->Button(4, false);
    user->Button(5, true);
    user->Button(5, false);
    EXPECT_TRUE(PumpUntil([&] { return got.size() >= 3; }));
    EXPECT_EQ(got,
              (std::vector<std::pair<UINT, WPARAM>>{{WM_LBUTTONDBLCLK, MK_LBUTTON},
                                                    {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)},
                                                    {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA))}}));
    Application->OnMessage = nullptr;
}

// The drop-down list is a popup of its own: an X window beside the form's,
// showing as it paints; while it is open a click anywhere reaches the
// program, so a click outside every window closes it.
TEST_F(X11DisplayTest, TheComboBoxListDropsDownAsAPopupAndAClickElsewhereClosesIt)
{
    PickFromTheDroppedDownList();
}

// The user clicks the form's button while a modal form shows: nothing
// happens until the modal form is gone.
TEST_F(X11DisplayTest, BehindAModalFormTheOtherFormTakesNoClicks)
{
    REQUIRE_TOOL(XDoToolInstalled(), "xdotool");
    TForm dialog(nullptr);
    dialog.SetCaption("About");
    dialog.SetBounds(520, 380, 200, 120);
    TScriptedUser scripted([](const std::string& failure) { ADD_FAILURE() << failure; });
    int clicksWhileModal = -1;
    scripted.Work("About", "", [&](TCustomForm& shown) {
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == shown.Handle(); }));
        EXPECT_TRUE(XDoTool("mousemove " + At(OnButton()) + " click 1"));
        SettleAt(OnButton());
        clicksWhileModal = form->Clicks;
        shown.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(clicksWhileModal, 0);
    EXPECT_TRUE(XDoTool("mousemove " + At(OnButton()) + " click 1"));
    EXPECT_TRUE(PumpUntil([this] { return form->Clicks == 1; }));
}

// Without a window manager another client moves and resizes the form's X
// window: the form takes the new bounds and shows there as it paints.
TEST_F(X11DisplayTest, AnotherClientsMoveAndResizeReachTheFormWithoutAWindowManager)
{
    REQUIRE_TOOL(XDoToolInstalled(), "xdotool");
    const std::string window = std::to_string(user->FindWindow(form->Caption()));
    ASSERT_TRUE(XDoTool("windowmove --sync " + window + " 200 150 windowsize --sync " + window + " 400 300"));
    EXPECT_TRUE(PumpUntil([this] { return FormRect() == RECT{200, 150, 600, 450}; })) << FormRect();
    EXPECT_TRUE(ShowsAsCaptured()) << DifferingPixels();
}

// Another program takes the focus: the form and the program go inactive. A
// click on the form's caption brings it back, above the other program's
// window.
TEST_F(X11DisplayTest, AnotherProgramTakingTheFocusDeactivatesAndACaptionClickRaisesAgain)
{
    REQUIRE_TOOL(XDoToolInstalled(), "xdotool");
    ASSERT_TRUE(PumpUntil([this] { return GetActiveWindow() == form->Handle(); }));
    int formDeactivated = 0;
    int programDeactivated = 0;
    form->OnDeactivate = [&](TObject*) { ++formDeactivated; };
    Application->OnDeactivate = [&](TObject*) { ++programDeactivated; };
    const RECT bounds = FormRect();
    const unsigned long other = user->OpenWindow(
        {bounds.left + 40, bounds.top + 40, bounds.right + 40, bounds.bottom + 40});
    ASSERT_TRUE(XDoTool("windowfocus --sync " + std::to_string(other)));
    EXPECT_TRUE(PumpUntil([] { return GetActiveWindow() == 0; }));
    EXPECT_EQ(formDeactivated, 1);
    EXPECT_EQ(programDeactivated, 1);
    EXPECT_NE(DifferingPixels(), 0) << "the other window covers the form";

    EXPECT_TRUE(XDoTool("mousemove " + At(POINT{bounds.left + 60, bounds.top + 10}) + " click 1"));
    EXPECT_TRUE(PumpUntil([this] { return GetActiveWindow() == form->Handle(); }));
    EXPECT_TRUE(ShowsAsCaptured()) << "raised above the other window: " << DifferingPixels();
    Application->OnDeactivate = nullptr;
}

// On X the screen is the user's: its metrics and work area are the X
// screen's, and a screen-centred form shows in its middle. Without the
// display they are the machine's setting again.
TEST(X11ScreenTest, TheScreenMetricsAreTheXScreensWhileTheDisplayIsInstalled)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
    TTemporaryMachine machine;
    TApplicationScope application;
    const int32_t machineWidth = GetSystemMetrics(SM_CXSCREEN);
    TXvfbServer server(1024, 768);
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    ASSERT_NE(machineWidth, 1024);
    {
        TX11Display display(server.Name());
        InstallDisplay(&display);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
        RECT workArea{};
        EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
        EXPECT_EQ(workArea.right, 1024);
        EXPECT_EQ(workArea.bottom, 768);
        TForm centred(nullptr);
        centred.SetBounds(0, 0, 200, 100);
        centred.SetPosition(poScreenCenter);
        centred.Show();
        EXPECT_EQ(centred.Left(), (1024 - 200) / 2);
        EXPECT_EQ(centred.Top(), (768 - 100) / 2);
        centred.Hide();
        InstallDisplay(nullptr);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), machineWidth);
}

} // namespace

namespace {

TEST_F(X11DisplayTest, AHintShowsOnScreenAfterThePauseAndGoesWhenThePointerLeaves)
{
    form->Button->SetHint("Press me");
    form->Button->SetShowHint(true);
    user->MoveTo(OnButton());
    ASSERT_TRUE(PumpUntil([] { return Application->Hints().ShownHint() != nullptr; }));
    const HWND hint = Application->Hints().ShownHint()->Handle();
    EXPECT_TRUE(PumpUntil([&] { return Differing(hint) == 0; })) << "the tooltip as drawn: " << Differing(hint);
    RECT rect;
    GetWindowRect(hint, &rect);
    EXPECT_GT(rect.top, OnButton().y) << "below the pointer";
    const std::vector<uint32_t> shot = user->Screenshot(RECT{rect.left, rect.top, rect.left + 2, rect.top + 2});
    EXPECT_EQ(shot[0], 0x000000u) << "the black frame";
    EXPECT_EQ(shot[3], 0xFFFFE1u) << "pale yellow inside";

    user->MoveTo(POINT{FormRect().left + 250, FormRect().bottom - 20});
    EXPECT_TRUE(PumpUntil([] { return Application->Hints().ShownHint() == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(hint); }));
}

} // namespace

namespace {

class X11FrameTest : public X11DisplayTest {
protected:
    // Presses the left button at `from`, drags to `to` in a few steps and lets go.
    void Drag(POINT from, POINT to)
    {
        user->MoveTo(from);
        Settle();
        user->Button(1, true);
        Settle();
        for (int step = 1; step <= 4; ++step) {
            user->MoveTo(POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
            Settle();
        }
        user->Button(1, false);
        Settle();
    }
};

TEST_F(X11FrameTest, DraggingTheFrameCornerResizesTheWindowBetweenEnterAndExitSizeMove)
{
    const RECT before = FormRect();
    form->SizeMoves.clear();
    Drag(POINT{before.right - 2, before.bottom - 2}, POINT{before.right + 58, before.bottom + 38});
    ASSERT_TRUE(PumpUntil([&] { return form->Width() == 420 && form->Height() == 280; }))
        << form->Width() << "x" << form->Height();
    EXPECT_EQ(FormRect().left, before.left);
    EXPECT_EQ(FormRect().top, before.top);
    ASSERT_GE(form->SizeMoves.size(), 3u);
    EXPECT_EQ(form->SizeMoves.front(), WM_ENTERSIZEMOVE);
    EXPECT_EQ(form->SizeMoves[1], WM_SIZING);
    EXPECT_EQ(form->SizeMoves.back(), WM_EXITSIZEMOVE);
    EXPECT_TRUE(ShowsAsCaptured()) << "the X window took the new size: " << DifferingPixels();
}

TEST_F(X11FrameTest, TheLeftEdgeStopsAtTheMinimumTrackingWidthWithTheRightEdgeKept)
{
    form->MinTrackWidth = 300;
    const RECT before = FormRect();
    const LONG middle = (before.top + before.bottom) / 2;
    Drag(POINT{before.left + 1, middle}, POINT{before.left + 201, middle});
    ASSERT_TRUE(PumpUntil([&] { return form->Width() == 300; })) << form->Width();
    EXPECT_EQ(FormRect().right, before.right);
    EXPECT_EQ(FormRect().left, before.right - 300);
    EXPECT_EQ(form->Height(), before.bottom - before.top);
}

TEST_F(X11FrameTest, TheStatusBarsSizeGripSizesTheForm)
{
    auto* status = new TStatusBar(form);
    status->SetParent(form);
    ASSERT_TRUE(ShowsAsCaptured());
    const POINT grip = ScreenPoint(status, POINT{status->ClientWidth() - 3, status->ClientHeight() - 3});
    Drag(grip, POINT{grip.x + 30, grip.y + 20});
    EXPECT_TRUE(PumpUntil([&] { return form->Width() == 390 && form->Height() == 260; }))
        << form->Width() << "x" << form->Height();
}

} // namespace

namespace {

class X11ManagedDisplayTest : public X11DisplayTest {
protected:
    // The window manager holds a press on a window it manages until it has
    // focused that window, so the form's first click comes late: each test
    // starts once it has come.
    void SetUp() override
    {
        X11DisplayTest::SetUp();
        ASSERT_TRUE(PumpUntil([this] { return form->Releases == 1; }));
    }
    TXvfbServer::TWindowManager Manager() const override { return TXvfbServer::TWindowManager::Openbox; }

    // A form's X window, as another client sees it.
    unsigned long XWindowOf(const TForm& shown)
    {
        unsigned long window = 0;
        EXPECT_TRUE(PumpUntil([&] { return (window = user->FindWindow(shown.Caption())) != 0; }));
        return window;
    }
    // Runs wmctrl on a form's X window, as the user does at the window manager.
    bool WmCtrl(const TForm& shown, const std::string& arguments)
    {
        return server->Run("wmctrl -i -r " + std::to_string(XWindowOf(shown)) + " " + arguments);
    }
    static std::string Maximize(bool add)
    {
        return std::string("-b ") + (add ? "add" : "remove") + ",maximized_vert,maximized_horz";
    }
    // The window manager holds each press until it has seen it (it focuses
    // and raises the window), and the pointer's moves meanwhile go to it: a
    // click is let finish before the next. A click on the form beside its
    // controls first keeps the button's click from pairing with an earlier
    // one into a double click.
    void ClickTheButton()
    {
        const int releases = form->Releases;
        user->Click(POINT{FormRect().left + 250, FormRect().bottom - 20});
        ASSERT_TRUE(PumpUntil([&] { return form->Releases == releases + 1; }));
        const int clicks = form->Clicks;
        user->Click(OnButton());
        EXPECT_TRUE(PumpUntil([&] { return form->Clicks == clicks + 1; })) << "the click at the button's new place";
    }
    // The form takes the place `expected` its X window has, shows there as it
    // paints, and its button takes a click at its new place.
    void ExpectFollowedTo(const RECT& expected)
    {
        EXPECT_TRUE(PumpUntil([&] { return FormRect() == expected; })) << FormRect() << " is not " << expected;
        EXPECT_EQ(user->Bounds(XWindowOf(*form)), expected);
        EXPECT_TRUE(ShowsAsCaptured()) << "pixels not as the form paints: " << DifferingPixels();
        ClickTheButton();
    }
};

// A borderless popup (a status window) stays outside the window manager's
// hands, yet a dialog shown after it comes above it, as the layer stacks
// them; the popup is still seen above the form it was shown over.
TEST_F(X11ManagedDisplayTest, ADialogShownAfterABorderlessStatusWindowComesAboveIt)
{
    TForm status(nullptr);
    status.SetBorderStyle(bsNone);
    status.SetColor(clRed);
    status.SetBounds(200, 150, 300, 100);
    status.Show();
    ASSERT_TRUE(PumpUntil([&] { return Differing(status.Handle()) == 0; })) << Differing(status.Handle());

    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetCaption("Question");
    dialog.SetBounds(250, 120, 240, 160);
    dialog.Show();
    EXPECT_TRUE(PumpUntil([&] { return Differing(dialog.Handle()) == 0; }))
        << "pixels of the dialog under the status window: " << Differing(dialog.Handle());
    const POINT besideTheDialog{210, 200};
    EXPECT_EQ(user->Screenshot({besideTheDialog.x, besideTheDialog.y, besideTheDialog.x + 1, besideTheDialog.y + 1}),
              std::vector<uint32_t>{0xFF0000u})
        << "the status window over the form";
}

} // namespace

namespace {

// wmctrl -e: gravity, left, top, width, height (-1 keeps it).
struct TManagerPlacement {
    const char* name;
    RECT wanted; // right and bottom of -1 keep the width and height
};

// The window manager moves or resizes the form (wmctrl -e, as a tiling
// shortcut or an Alt+drag does): the form takes the new bounds with the
// messages of a move and a resize, and the button takes clicks there.
TEST_F(X11ManagedDisplayTest, TheWindowManagersMovesAndResizesReachTheForm)
{
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    const TManagerPlacement placements[] = {
        {"moved", {300, 200, -1, -1}},
        {"resized", {300, 200, 300 + 480, 200 + 330}},
        {"moved and resized", {40, 30, 40 + 400, 30 + 260}},
    };
    for (const auto& [name, wanted] : placements) {
        SCOPED_TRACE(name);
        const RECT before = FormRect();
        const bool keepsSize = wanted.right < 0;
        const LONG width = keepsSize ? before.right - before.left : wanted.right - wanted.left;
        const LONG height = keepsSize ? before.bottom - before.top : wanted.bottom - wanted.top;
        const RECT expected{wanted.left, wanted.top, wanted.left + width, wanted.top + height};
        form->Sizes.clear();
        form->Moves = form->PosChangings = 0;
        ASSERT_TRUE(WmCtrl(*form,
                           "-e 0," + std::to_string(wanted.left) + "," + std::to_string(wanted.top) + "," +
                               std::to_string(keepsSize ? -1 : width) + "," + std::to_string(keepsSize ? -1 : height)));
        ExpectFollowedTo(expected);
        EXPECT_GT(form->PosChangings, 0);
        EXPECT_EQ(form->Moves > 0, expected.left != before.left || expected.top != before.top);
        if (keepsSize)
            EXPECT_TRUE(form->Sizes.empty());
        else {
            ASSERT_FALSE(form->Sizes.empty());
            EXPECT_EQ(form->Sizes.back().first, WPARAM(SIZE_RESTORED));
            EXPECT_EQ(LOWORD(DWORD(form->Sizes.back().second)), form->ClientWidth());
            EXPECT_EQ(HIWORD(DWORD(form->Sizes.back().second)), form->ClientHeight());
        }
    }
}

// The window manager maximizes the form: the form is maximized, at the
// place the manager gave it; the manager's restore restores it.
TEST_F(X11ManagedDisplayTest, TheWindowManagersMaximizeAndRestoreAreTheForms)
{
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    const RECT normal = FormRect();
    ASSERT_TRUE(WmCtrl(*form, Maximize(true)));
    ASSERT_TRUE(PumpUntil([this] { return form->WindowState() == wsMaximized && form->Width() == 800; })) << FormRect();
    EXPECT_TRUE(IsZoomed(form->Handle()));
    EXPECT_EQ(form->Sizes.back().first, WPARAM(SIZE_MAXIMIZED));
    ExpectFollowedTo(user->Bounds(XWindowOf(*form)));

    ASSERT_TRUE(WmCtrl(*form, Maximize(false)));
    ASSERT_TRUE(PumpUntil([this] { return form->WindowState() == wsNormal; }));
    EXPECT_FALSE(IsZoomed(form->Handle()));
    EXPECT_EQ(form->Sizes.back().first, WPARAM(SIZE_RESTORED));
    ExpectFollowedTo(normal);
}

// The form maximizes and restores itself: the window manager holds the same
// state, so that it neither keeps the restored form at the maximized place
// nor offers to maximize a maximized one.
TEST_F(X11ManagedDisplayTest, TheFormsOwnMaximizeAndRestoreReachTheWindowManager)
{
    const RECT normal = FormRect();
    const unsigned long window = XWindowOf(*form);
    form->SetWindowState(wsMaximized);
    EXPECT_TRUE(PumpUntil([&] { return user->Maximized(window); }));
    EXPECT_TRUE(IsZoomed(form->Handle()));
    ExpectFollowedTo(user->Bounds(window));

    form->SetWindowState(wsNormal);
    EXPECT_TRUE(PumpUntil([&] { return !user->Maximized(window); }));
    ExpectFollowedTo(normal);
}

// A form that can't be resized has one size in its size hints, which
// follows the form's size, and the window manager resizes it no more.
TEST_F(X11ManagedDisplayTest, AFormThatCantBeResizedHasOneSizeForTheWindowManager)
{
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    const std::pair<TFormBorderStyle, bool> styles[] = {
        {bsDialog, true}, {bsSingle, true}, {bsToolWindow, true}, {bsSizeable, false}, {bsSizeToolWin, false}};
    for (const auto& [style, fixed] : styles) {
        SCOPED_TRACE(int(style));
        TForm other(nullptr);
        other.SetBorderStyle(style);
        other.SetCaption("Style " + std::to_string(int(style)));
        other.SetBounds(200, 150, 300, 200);
        other.Show();
        const std::optional<SIZE> hinted = user->FixedSize(XWindowOf(other));
        ASSERT_EQ(hinted.has_value(), fixed);
        if (!fixed)
            continue;
        EXPECT_EQ(hinted->cx, 300);
        EXPECT_EQ(hinted->cy, 200);
        other.SetBounds(200, 150, 320, 210);
        EXPECT_TRUE(PumpUntil([&] {
            const std::optional<SIZE> now = user->FixedSize(XWindowOf(other));
            return now && now->cx == 320 && now->cy == 210;
        }));
        ASSERT_TRUE(WmCtrl(other, "-e 0,260,180,500,400"));
        EXPECT_TRUE(PumpUntil([&] { return other.Left() == 260 && other.Top() == 180; }));
        EXPECT_EQ(other.Width(), 320);
        EXPECT_EQ(other.Height(), 210);
        EXPECT_EQ(user->Bounds(XWindowOf(other)), (RECT{260, 180, 580, 390}));
    }
}

// Dragging the caption moves the X window many times before the window
// manager has answered the first move: its answers take the form back to no
// earlier place.
TEST_F(X11ManagedDisplayTest, AQuickCaptionDragEndsWhereThePointerLetGo)
{
    const RECT before = FormRect();
    const POINT grab{before.left + 60, before.top + 12};
    user->MoveTo(grab);
    Settle();
    user->Button(1, true);
    std::vector<RECT> places;
    for (int step = 1; step <= 20; ++step) {
        user->MoveTo(POINT{grab.x + step * 5, grab.y + step * 4});
        Application->ProcessMessages();
        places.push_back(FormRect());
    }
    user->Button(1, false);
    const RECT expected{before.left + 100, before.top + 80, before.right + 100, before.bottom + 80};
    ASSERT_TRUE(PumpUntil([&] { return FormRect() == expected; })) << FormRect();
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_TRUE(places[i].left >= places[i - 1].left && places[i].top >= places[i - 1].top)
            << "back from " << places[i - 1] << " to " << places[i];
    EXPECT_TRUE(PumpUntil([&] { return user->Bounds(XWindowOf(*form)) == expected; }));
    EXPECT_TRUE(ShowsAsCaptured());
    EXPECT_EQ(FormRect(), expected);
}

} // namespace

namespace {

// Alt+drag moves the form at the window manager, which takes the press: the
// program sees Alt pressed and let go with nothing between, and yet that
// opens no menu, so the next click reaches the button; the hint shown where
// the drag started goes, as with a press the program gets.
TEST_F(X11ManagedDisplayTest, AfterAnAltDragNoHintStaysAndTheNextClickReachesTheButton)
{
    auto* menu = new TMainMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("&File");
    menu->Items()->Add(item);
    form->SetMenu(menu);
    form->SetHint("Drag me");
    form->SetShowHint(true);
    ASSERT_TRUE(ShowsAsCaptured());
    const RECT before = FormRect();
    const POINT grab{before.left + 250, before.bottom - 20};
    // The click that started the test hid the hint until the pointer leaves.
    user->MoveTo(OnButton());
    Settle();
    user->MoveTo(grab);
    ASSERT_TRUE(PumpUntil([] { return Application->Hints().ShownHint() != nullptr; }));
    user->Key(XK_Alt_L, true);
    Settle();
    user->Button(1, true);
    // The window manager moves the window with a motion that comes after it
    // has taken the press: the pointer wanders until the window follows it.
    const unsigned long window = XWindowOf(*form);
    int wander = 0;
    ASSERT_TRUE(PumpUntil([&] {
        user->MoveTo(POINT{grab.x + 20 + (++wander % 2), grab.y + 20});
        return user->Bounds(window).left >= before.left + 20;
    })) << "the window manager never moved the form";
    user->MoveTo(POINT{grab.x + 40, grab.y + 20});
    ASSERT_TRUE(PumpUntil([&] { return user->Bounds(window).left == before.left + 40; }));
    user->Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return FormRect().left == before.left + 40; })) << FormRect();
    user->Key(XK_Alt_L, false);
    EXPECT_EQ(FormRect().top, before.top + 20);
    Settle();
    const POINT letGo{grab.x + 40, grab.y + 20};
    EXPECT_TRUE(PumpUntil([&] {
        POINT mouse{};
        GetCursorPos(&mouse);
        return mouse.x == letGo.x && mouse.y == letGo.y;
    })) << "the layer's mouse is not where the drag let go";
    EXPECT_EQ(Application->Hints().ShownHint(), nullptr);
    EXPECT_FALSE(detail::MenuTracking()) << "Alt's release opened the menu";
    const int clicks = form->Clicks;
    user->Click(OnButton());
    EXPECT_TRUE(PumpUntil([&] { return form->Clicks == clicks + 1; }));
}

// The window manager moves the form under the still pointer, which comes to
// lie on the track list: the button's hint goes, as after a move of the
// pointer.
TEST_F(X11ManagedDisplayTest, AHintGoesWhenTheWindowManagerMovesTheFormFromUnderThePointer)
{
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    form->Button->SetHint("Press me");
    form->Button->SetShowHint(true);
    user->MoveTo(OnButton());
    ASSERT_TRUE(PumpUntil([] { return Application->Hints().ShownHint() != nullptr; }));
    const HWND hint = Application->Hints().ShownHint()->Handle();
    const RECT before = FormRect();
    ASSERT_TRUE(WmCtrl(*form, "-e 0," + std::to_string(before.left) + "," + std::to_string(before.top - 45) + ",-1,-1"));
    ASSERT_TRUE(PumpUntil([&] { return FormRect().top == before.top - 45; })) << FormRect();
    EXPECT_TRUE(PumpUntil([] { return Application->Hints().ShownHint() == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(hint); }));
}

} // namespace
