// Every window of the player on X screens of the three common sizes, with a
// window manager: each opened as the program opens it lies on the screen,
// every control inside its parent's client area and every button in sight.
#include "lookup/cddbpost.h"
#include "lookup/inexactform.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/PictView.h"
#include "platform/display/X11Display.h"
#include "player/Abtvln.h"
#include "player/Cdmain.h"
#include "player/Corrinfo.h"
#include "player/importform.h"
#include "player/recording/Copyrite.h"
#include "player/recording/CustSize.h"
#include "player/recording/Recins.h"
#include "player/recording/Recrddlg.h"
#include "player/recording/cd2wavfrm2.h"
#include "player/recording/mp3frm.h"
#include "player/recording/wav2mp3.h"
#include "player/setfrm.h"
#include "player/splash.h"
#include "tests/player/MainWindowFixture.h"
#include "tests/support/FormLayout.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/x11/XvfbServer.h"

#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

// The screen's size; each size starts the program afresh, as a user's does.
class FormsOnScreenTest : public MainWindowTest, public ::testing::WithParamInterface<SIZE> {
protected:
    ~FormsOnScreenTest() override { InstallDisplay(nullptr); }

    // Shows the program's windows on an X screen of the parameter's size with
    // a window manager; false when the screen did not start.
    bool StartScreen()
    {
        server_.emplace(GetParam().cx, GetParam().cy, TXvfbServer::TWindowManager::Openbox);
        if (server_->Name().empty())
            return false;
        display_.emplace(server_->Name());
        InstallDisplay(&*display_);
        return true;
    }

private:
    std::optional<TXvfbServer> server_;
    std::optional<TX11Display> display_;
};

// The program's form in its global, made as the program makes it when it
// isn't there yet.
template <typename T>
std::function<TCustomForm&()> Global(T*& Form)
{
    return [&Form]() -> TCustomForm& {
        if (!Form)
            Application->CreateForm(Form);
        return *Form;
    };
}

template <typename T>
std::function<TCustomForm&()> Fresh()
{
    return []() -> TCustomForm& { return *new T(Application); };
}

TEST_P(FormsOnScreenTest, EveryWindowFitsTheScreen)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb and openbox");
    const SIZE Screen = GetParam();
    ASSERT_TRUE(StartScreen()) << "Xvfb with openbox did not start";
    ASSERT_EQ(::Screen->Width(), Screen.cx);
    Insert();
    struct Case {
        const char* What;
        std::function<TCustomForm&()> Open;
    };
    const Case Forms[] = {
        {"main window", [this]() -> TCustomForm& { return Window(); }},
        {"settings", Global(SettingsDlg)},
        {"lookup", Global(CDDBpostFrm)},
        {"recording options", Global(RecordDlg)},
        {"correction", Global(CorInfoDlg)},
        {"picture browser", Global(PictureEditorDlg2)},
        {"tape wizard", Global(TapePrepDlg)},
        {"about", Fresh<TAboutBox>()},
        {"copyright notice", Fresh<TAgreementDlg>()},
        {"picture window", Fresh<TCDImageFrm>()},
        {"custom size", Fresh<TCustomSizeDlg>()},
        {"import", Fresh<TImportFrm>()},
        {"splash", Fresh<TSplashFrm>()},
        {"extraction job", Fresh<Tcd2wavfrm>()},
        {"encoding job", Fresh<Twav2mp3frm>()},
        {"inexact matches", Fresh<Tinxactfrm>()},
        {"tag editor", Fresh<Tmp3TagFrm>()},
    };
    for (const Case& C : Forms) {
        SCOPED_TRACE(C.What);
        ExpectWholeOnScreen(C.Open(), Screen);
    }
    Application->ProcessMessages();
}

// The job windows scale their buttons with the window: the buttons' pane
// grows and shrinks with them, and a stored split stays what was stored.
TEST_P(FormsOnScreenTest, JobWindowsKeepTheirButtonsWhole)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb and openbox");
    const SIZE Screen = GetParam();
    ASSERT_TRUE(StartScreen()) << "Xvfb with openbox did not start";
    struct Case {
        const char* What;
        const char* Split; // the stored SplitLocation, or none
        double Height;     // the window's height afterwards, as a share of its height at the show
    };
    const Case Cases[] = {
        {"made taller", nullptr, 1.6},
        {"made lower", nullptr, 0.8},
        {"a stored split", "0.3", 1.0},
    };
    struct Kind {
        const char* Section;
        std::function<TJobWindow*()> Make;
    };
    const Kind Windows[] = {{"CD2WAV", [] { return new Tcd2wavfrm(Application); }},
                            {"WAV2MP3", [] { return new Twav2mp3frm(Application); }}};
    for (const Case& C : Cases)
        for (const Kind& K : Windows) {
            SCOPED_TRACE(std::string(C.What) + ", " + K.Section);
            TIniFile Ini(kVelmorinIni);
            Ini.EraseSection(K.Section);
            if (C.Split)
                Ini.WriteString(K.Section, "SplitLocation", C.Split);
            std::unique_ptr<TJobWindow> Window(K.Make());
            Window->Show();
            Application->ProcessMessages();
            Window->SetHeight(int32_t(Window->Height() * C.Height));
            Application->ProcessMessages();
            // Within a hundredth: the splitter truncates at each step of its
            // scaling.
            if (C.Split) {
                EXPECT_NEAR(Window->BtnPane->PaneSize(), std::stod(C.Split) * Window->Height(), 0.01 * Window->Height());
            }
            for (const std::string& Fault : LayoutFaults(*Window, RECT{0, 0, Screen.cx, Screen.cy}))
                ADD_FAILURE() << Fault;
            Window->Hide();
            Application->ProcessMessages();
        }
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, FormsOnScreenTest, ::testing::ValuesIn(CommonScreenSizes), ScreenSizeName);

} // namespace
