// Velmorin32 started as a real process on an X server with a window manager:
// the keyboard goes to the window the program brought up, never to a window
// behind it.
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/kernel/Machine.h"
#include "tests/support/Eventually.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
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
