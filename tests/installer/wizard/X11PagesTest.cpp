// The wizard on an X desktop (Xvfb): the host and its page show on the
// screen as they paint headless.
#include "tests/installer/wizard/WizardFixture.h"

#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "platform/display/X11Display.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/Eventually.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

class X11PagesTest : public WizardTest {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
        server = std::make_unique<TXvfbServer>(800, 600);
        ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
        screen = std::make_unique<TXUser>(server->Name());
        ASSERT_TRUE(screen->Connected());
        display = std::make_unique<TX11Display>(server->Name());
        InstallDisplay(display.get());
    }
    void TearDown() override
    {
        InstallDisplay(nullptr);
        display.reset();
    }

    // Runs the message loop until Done, for at most ten seconds; the
    // manual clock moves on with the real one, so the display's timers run.
    bool PumpUntil(const std::function<bool()>& Done)
    {
        return Eventually(Done, std::chrono::seconds(10), std::chrono::milliseconds(2), [this] {
            Application->ProcessMessages();
            clock.Advance(2);
        });
    }

    // Pixels of the screen that differ from the window's headless picture.
    int Differing(HWND Window)
    {
        RECT Rect;
        GetWindowRect(Window, &Rect);
        const detail::TSurface Captured = detail::CaptureWindow(Window);
        const std::vector<uint32_t> Shot = screen->Screenshot(Rect);
        if (Shot.size() != size_t(Captured.Width()) * size_t(Captured.Height()))
            return -1;
        int Count = 0;
        for (int Y = 0; Y < Captured.Height(); ++Y)
            for (int X = 0; X < Captured.Width(); ++X)
                Count += Shot[size_t(Y) * Captured.Width() + X] != (Captured.Value(X, Y) & 0xFFFFFF);
        return Count;
    }

    // The user clicks the middle of the control named Name on the host's
    // current page, with the X server's pointer.
    void ClickOnScreen(TBaseFormContainer& Host, const std::string& Name)
    {
        auto* Control = FormControl<TWinControl>(*Host.Pages(Host.CurrentIndex()), Name);
        ASSERT_NE(Control, nullptr) << Name;
        RECT Bounds;
        GetWindowRect(Control->Handle(), &Bounds);
        screen->Click(POINT{(Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2});
        screen->Sync();
    }

    std::unique_ptr<TXvfbServer> server;
    std::unique_ptr<TXUser> screen;
    std::unique_ptr<TX11Display> display;
};

} // namespace

TEST_F(X11PagesTest, HostShowsItsPageOnTheScreen)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    AddStock<TWelcomeDlg>("WelcomeDlg")->SetDialogManager(Manager);
    user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        EXPECT_EQ(Host.Caption(), "Welcome");
        EXPECT_TRUE(PumpUntil([&] { return Differing(Host.Handle()) == 0; }))
            << Differing(Host.Handle()) << " pixels differ from the headless picture";
        ClickOnPage(Host, "ProceedBtn");
        EXPECT_TRUE(Host.Finished());
    });
    Manager->Execute();
}

// The pages lie over the host's display panel: the mouse reaches their
// buttons, Cancel and Next alike.
TEST_F(X11PagesTest, CancelAndNextTakeTheMouse)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    AddStock<TWelcomeDlg>("WelcomeDlg")->SetDialogManager(Manager);
    int32_t Asked = 0;
    install_->OnUserAbort = [&](TObject*, bool& Quit) {
        ++Asked;
        Quit = false;
    };
    user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        ASSERT_TRUE(PumpUntil([&] { return Differing(Host.Handle()) == 0; }));
        ClickOnScreen(Host, "CancelBtn");
        EXPECT_TRUE(PumpUntil([&] { return Asked == 1; })) << "Cancel took no click";
        ClickOnScreen(Host, "ProceedBtn");
        EXPECT_TRUE(PumpUntil([&] { return Host.Finished(); })) << "Next took no click";
        if (!Host.Finished())
            Host.SetModalResult(mrAbort);
    });
    EXPECT_NO_THROW(Manager->Execute());
}
