// Velmorin32 started as a real process on an X server with a window manager:
// the keyboard goes to the window the program brought up, never to a window
// behind it; the windows follow what the window manager does to them and
// take clicks at their new places.
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/WindowStyles.h"
#include "tests/support/Eventually.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;

// The disc of three tracks of 4, 6 and 12 seconds, the last ending a frame
// before the lead-out: 4000 + 6000 + 11986 ms.
constexpr char kSection[] = "CD21986";

class VelmorinOnX11Test : public ::testing::Test {
protected:
    VelmorinOnX11Test() : machine("[Drives]\r\nC=fixed,drives/c\r\nD=cdrom,discs/test.cue\r\nZ=fixed,/\r\n")
    {
        std::filesystem::create_directories(machine.Folder() / "discs");
        WriteDiscImage(machine.Folder() / "discs" / "test.cue", {300, 450, 900},
                       [](int, uint32_t) { return TStereoSample{}; });
        // A known disc, so that no lookup window comes up.
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(kSection, "Side1Tracks", "1, 2, 3");
        Ini.WriteString(kSection, "Title", "Cover Test");
        WriteSetting(Ini, kPicOnBackdrop, false);
    }

    // Starts the player on the server; its exit code comes when it ends.
    void Start(const std::string& Display)
    {
        ended = std::async(std::launch::async, [Display] {
            const std::string Command = "DISPLAY=" + Display +
                " VELMORIN_SOUND=none \"" VELMORIN_BINARY_DIR "/programs/Velmorin32\" >/dev/null 2>&1";
            const int Status = std::system(Command.c_str());
            return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        });
    }
    bool Running() { return ended.wait_for(0s) == std::future_status::timeout; }

    // The main window shown and holding the focus.
    unsigned long MainWindow(TXUser& User)
    {
        unsigned long Main = 0;
        Eventually([&] { return (Main = User.FocusedWindowNamed("Velmorin")) != 0; });
        return Main;
    }

    // The window of this name once it has the focus, after the keys typed
    // before had time to arrive; 0 when it never gets it.
    unsigned long FocusedAfterTheKeys(TXUser& User, const std::string& Name)
    {
        unsigned long Window = 0;
        const bool Focused = Eventually([&] { return (Window = User.FocusedWindowNamed(Name)) != 0; });
        std::this_thread::sleep_for(500ms);
        return Focused ? Window : 0;
    }

    // Runs wmctrl on a window, as the user does at the window manager.
    static bool WmCtrl(const TXvfbServer& Server, unsigned long Window, const std::string& Arguments)
    {
        return Server.Run("wmctrl -i -r " + std::to_string(Window) + " " + Arguments);
    }

    // Opens the Settings from the main window's View menu; its window.
    unsigned long OpenSettings(TXUser& User)
    {
        if (!Eventually([&] { return User.FocusedWindowNamed("Velmorin") != 0; }))
            return 0;
        User.Key(XK_Alt_L, true);
        User.Type(XK_v);
        User.Key(XK_Alt_L, false);
        User.Type(XK_Return);
        return FocusedAfterTheKeys(User, "Velmorin Settings");
    }

    // Closes the main window as the window manager does; the exit code.
    int Close(TXUser& User, unsigned long Main)
    {
        User.AskToClose(Main);
        return ended.wait_for(1min) == std::future_status::ready ? ended.get() : -1;
    }

    TTemporaryMachine machine;
    // Before the server, so that a failed test ends the server first and
    // the program with it.
    std::future<int> ended;
};

// A place the window manager gives a window: wmctrl -e's left, top, width
// and height (-1 keeps the width and the height), or its maximize.
struct TManagerStep {
    const char* Name;
    std::string Arguments;
    RECT Expected; // right and bottom of -1: the width and height it had
};

const std::string MaximizeBoth = "-b add,maximized_vert,maximized_horz";

RECT ExpectedBounds(const TManagerStep& Step, const RECT& Before)
{
    if (Step.Expected.right >= 0)
        return Step.Expected;
    return RECT{Step.Expected.left, Step.Expected.top, Step.Expected.left + Before.right - Before.left,
                Step.Expected.top + Before.bottom - Before.top};
}

// A point of a window's client area on the screen, for a window at Bounds
// with these styles.
POINT ClientPoint(const RECT& Bounds, DWORD Style, bool Menu, POINT Client)
{
    RECT Frame{};
    AdjustWindowRectEx(&Frame, Style, Menu ? TRUE : FALSE, 0);
    return POINT{Bounds.left - Frame.left + Client.x, Bounds.top - Frame.top + Client.y};
}

#define REQUIRE_X_SERVER(Server)                                                                                       \
    if (!TXvfbServer::Installed())                                                                                     \
        GTEST_SKIP() << "Xvfb or openbox is not installed (scripts/deps.sh installs them)";                            \
    TXvfbServer Server(1024, 768, TXvfbServer::TWindowManager::Openbox);                                               \
    ASSERT_FALSE(Server.Name().empty()) << "Xvfb with openbox did not start"

// The picture window goes as the Picture Browser comes, and the window
// manager gives the focus to the main window meanwhile: the keys typed
// next belong to the browser ("c" would be the main window's "&Close").
TEST_F(VelmorinOnX11Test, ThePictureBrowserOpenedFromThePictureWindowTakesTheKeys)
{
    std::filesystem::copy_file(VELMORIN_NVIEWLIB, Machine()->HostPath("C:\\WINDOWS\\SYSTEM\\NViewLib.dll"));
    TBitmap Cover;
    Cover.SetSize(64, 48);
    Cover.SaveToFile("C:\\cover.bmp");
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(kSection, "CDPic", "C:\\cover.bmp");
        for (const char* Key : {"CDPicLeft", "CDPicTop", "CDPicWidth", "CDPicHeight"})
            Ini.WriteString(kSection, Key, " 4.5E-0001");
    }
    REQUIRE_X_SERVER(Server);
    TXUser User(Server.Name());
    Start(Server.Name());
    unsigned long Picture = 0;
    ASSERT_TRUE(Eventually([&] { return (Picture = User.FindWindow("Cover Test - cover.bmp")) != 0; }));
    std::this_thread::sleep_for(500ms);
    const RECT Bounds = User.Bounds(Picture);
    const POINT Middle{(Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2};
    // "Attach a new graphic to this CD", clicked once the menu covers the
    // picture at the item's left margin.
    const POINT Attach{Middle.x + 60, Middle.y + 29};
    const POINT Margin{Middle.x + 4, Attach.y};
    const auto PixelAt = [&](POINT At) { return User.Screenshot({At.x, At.y, At.x + 1, At.y + 1}); };
    const std::vector<uint32_t> Under = PixelAt(Margin);
    User.MoveTo(Middle);
    User.Button(Button3, true);
    User.Button(Button3, false);
    ASSERT_TRUE(Eventually([&] { return PixelAt(Margin) != Under; })) << "the picture's menu is shown";
    std::this_thread::sleep_for(200ms);
    User.Click(Attach);
    for (int I = 0; I < 3; ++I)
        User.Type(XK_c);
    const unsigned long Browser = FocusedAfterTheKeys(User, "Picture Browser");
    EXPECT_NE(Browser, 0u);
    ASSERT_TRUE(Running()) << "a key reached the main window";
    EXPECT_EQ(User.FocusedWindow(), Browser);
    EXPECT_EQ(Close(User, User.FindWindow("Velmorin")), 0);
}

// Keys typed at once after the menu command that shows the modal About box
// are read with it and queued for the main window: they reach no button
// there. The box has the focus and closes on Esc.
TEST_F(VelmorinOnX11Test, TheAboutBoxFromTheKeyboardTakesTheKeysAndClosesOnEsc)
{
    REQUIRE_X_SERVER(Server);
    TXUser User(Server.Name());
    Start(Server.Name());
    const unsigned long Main = MainWindow(User);
    ASSERT_NE(Main, 0u);
    std::this_thread::sleep_for(500ms);
    User.Key(XK_Alt_L, true);
    User.Type(XK_h);
    User.Key(XK_Alt_L, false);
    User.Type(XK_a);
    User.Type(XK_c);
    User.Type(XK_c);
    EXPECT_NE(FocusedAfterTheKeys(User, "About"), 0u);
    ASSERT_TRUE(Running()) << "a key reached the disabled main window";
    User.Type(XK_Escape);
    EXPECT_TRUE(Eventually([&] { return User.FindWindow("About") == 0; })) << "Esc closes the box";
    EXPECT_TRUE(Eventually([&] { return User.FocusedWindow() == Main; }));
    EXPECT_TRUE(Running());
    EXPECT_EQ(Close(User, Main), 0);
}

} // namespace

namespace {

// The main window can't be resized: its size hints allow one size, and the
// window manager neither maximizes nor resizes it, but moves it. After each,
// a click on its Track button at the window's place brings up the
// correction dialog.
TEST_F(VelmorinOnX11Test, TheMainWindowFollowsTheWindowManagerAndTakesClicksAtItsPlace)
{
    REQUIRE_X_SERVER(Server);
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    TXUser User(Server.Name());
    Start(Server.Name());
    const unsigned long Main = MainWindow(User);
    ASSERT_NE(Main, 0u);
    const RECT First = User.Bounds(Main);
    const std::optional<SIZE> Fixed = User.FixedSize(Main);
    ASSERT_TRUE(Fixed.has_value()) << "the size hints let the window manager resize the window";
    EXPECT_EQ(Fixed->cx, First.right - First.left);
    EXPECT_EQ(Fixed->cy, First.bottom - First.top);
    // The Track button, 64 x 25 at (8, 76) of the client area, is enabled
    // once the disc is read: its caption turns black on the button's grey
    // (the screen is black where the window is not painted yet).
    const auto TrackButton = [&] {
        return ClientPoint(User.Bounds(Main), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, POINT{40, 88});
    };
    ASSERT_TRUE(Eventually([&] {
        const POINT Middle = TrackButton();
        const std::vector<uint32_t> Caption = User.Screenshot(
            {Middle.x - 20, Middle.y - 6, Middle.x + 20, Middle.y + 6});
        return std::find(Caption.begin(), Caption.end(), 0x000000u) != Caption.end() &&
            std::find(Caption.begin(), Caption.end(), 0xC0C0C0u) != Caption.end();
    }));
    const TManagerStep Steps[] = {
        {"maximized", MaximizeBoth, {First.left, First.top, -1, -1}},
        {"resized", "-e 0,150,100,700,500", {150, 100, -1, -1}},
        {"moved", "-e 0,380,300,-1,-1", {380, 300, -1, -1}},
    };
    for (const TManagerStep& Step : Steps) {
        SCOPED_TRACE(Step.Name);
        const RECT Expected = ExpectedBounds(Step, User.Bounds(Main));
        ASSERT_TRUE(WmCtrl(Server, Main, Step.Arguments));
        ASSERT_TRUE(Eventually([&] {
            const RECT Now = User.Bounds(Main);
            return Now.left == Expected.left && Now.top == Expected.top && Now.right == Expected.right &&
                Now.bottom == Expected.bottom;
        }));
        User.Click(TrackButton());
        unsigned long Correction = 0;
        ASSERT_TRUE(Eventually([&] { return (Correction = User.FindWindow("Correct Information")) != 0; }))
            << "the click at the Track button's place";
        EXPECT_FALSE(User.Maximized(Main));
        User.AskToClose(Correction);
        ASSERT_TRUE(Eventually([&] { return User.FindWindow("Correct Information") == 0; }));
    }
    ASSERT_TRUE(Running());
    EXPECT_EQ(Close(User, Main), 0);
}

// The Settings window is moved, resized and maximized by the window
// manager, each time after it opened: it takes the new bounds, draws its
// controls to them, and a click on its Cancel button at the button's new
// place closes it.
TEST_F(VelmorinOnX11Test, TheSettingsFollowTheWindowManagerAndTakeClicksAtTheirNewPlace)
{
    REQUIRE_X_SERVER(Server);
    REQUIRE_TOOL(TXvfbServer::OnPath("wmctrl"), "wmctrl");
    TXUser User(Server.Name());
    Start(Server.Name());
    const unsigned long Main = MainWindow(User);
    ASSERT_NE(Main, 0u);
    const TManagerStep Steps[] = {
        {"moved", "-e 0,200,150,-1,-1", {200, 150, -1, -1}},
        {"resized", "-e 0,60,50,640,520", {60, 50, 700, 570}},
        {"maximized", MaximizeBoth, {0, 0, 1024, 768}},
    };
    for (const TManagerStep& Step : Steps) {
        SCOPED_TRACE(Step.Name);
        const unsigned long Settings = OpenSettings(User);
        ASSERT_NE(Settings, 0u);
        const RECT Expected = ExpectedBounds(Step, User.Bounds(Settings));
        ASSERT_TRUE(WmCtrl(Server, Settings, Step.Arguments));
        ASSERT_TRUE(Eventually([&] {
            const RECT Now = User.Bounds(Settings);
            return Now.left == Expected.left && Now.top == Expected.top && Now.right == Expected.right &&
                Now.bottom == Expected.bottom;
        }));
        EXPECT_EQ(User.Maximized(Settings), Step.Arguments == MaximizeBoth);
        // The controls keep their share of the client area: Cancel's middle is
        // at (136, 372) of the 460 x 394 the form was made at.
        RECT Frame{};
        AdjustWindowRectEx(&Frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        const LONG ClientWidth = Expected.right - Expected.left - (Frame.right - Frame.left);
        const LONG ClientHeight = Expected.bottom - Expected.top - (Frame.bottom - Frame.top);
        User.Click(ClientPoint(Expected, WS_OVERLAPPEDWINDOW, false,
                               POINT{136 * ClientWidth / 460, 372 * ClientHeight / 394}));
        EXPECT_TRUE(Eventually([&] { return User.FindWindow("Velmorin Settings") == 0; }))
            << "the click at Cancel's place";
    }
    ASSERT_TRUE(Running());
    EXPECT_EQ(Close(User, Main), 0);
}

} // namespace
