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

#include "platform/classes/Screen.h"

#include <functional>
#include <memory>

namespace {

// The screen's size; each size starts the program afresh, as a user's does.
class FormsOnScreenTest : public MainWindowTest, public ::testing::WithParamInterface<SIZE> {};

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
    TXvfbServer Server(Screen.cx, Screen.cy, TXvfbServer::TWindowManager::Openbox);
    ASSERT_FALSE(Server.Name().empty()) << "Xvfb with openbox did not start";
    TX11Display Display(Server.Name());
    InstallDisplay(&Display);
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
    InstallDisplay(nullptr);
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, FormsOnScreenTest, ::testing::ValuesIn(CommonScreenSizes), ScreenSizeName);

} // namespace
