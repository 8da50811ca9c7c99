// Every window of the setup on X screens of the three common sizes, with a
// window manager: each lies on the screen, every control inside its parent's
// client area and every button in sight.
#include "installer/wizard/Fendrel32sFrm.h"
#include "installer/wizard/InetDLFrm.h"
#include "installer/wizard/ordlg_BadInstallForm.h"
#include "installer/wizard/ordlg_ChangeDisk.h"
#include "installer/wizard/ordlg_CopyFile.h"
#include "installer/wizard/ordlg_FileGroupSelect.h"
#include "installer/wizard/ordlg_GoodInstallForm.h"
#include "installer/wizard/ordlg_InstallStatus.h"
#include "installer/wizard/ordlg_Reboot.h"
#include "installer/wizard/ordlg_SelectFolder.h"
#include "installer/wizard/ordlg_WelcomeDlg.h"
#include "platform/classes/controls/Screen.h"
#include "platform/display/X11Display.h"
#include "tests/installer/wizard/SetupWindowFixture.h"
#include "tests/support/FormLayout.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/x11/XvfbServer.h"

#include <functional>

namespace {

// The screen's size; each size starts the setup afresh, as a user's does.
class SetupFormsOnScreenTest : public SetupWindowTest, public ::testing::WithParamInterface<SIZE> {};

template <typename T>
std::function<TCustomForm*()> Fresh()
{
    return []() -> TCustomForm* { return new T(Application); };
}

TEST_P(SetupFormsOnScreenTest, EveryWindowFitsTheScreen)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb and openbox");
    const SIZE Screen = GetParam();
    TXvfbServer Server(Screen.cx, Screen.cy, TXvfbServer::TWindowManager::Openbox);
    ASSERT_FALSE(Server.Name().empty()) << "Xvfb with openbox did not start";
    TX11Display Display(Server.Name());
    InstallDisplay(&Display);
    ASSERT_EQ(::Screen->Width(), Screen.cx);
    struct Case {
        const char* What;
        std::function<TCustomForm*()> Open;
    };
    const Case Forms[] = {
        {"setup window", [this]() -> TCustomForm* { return &Create(); }},
        {"download", Fresh<TInternetDLFrm>()},
        {"welcome", Fresh<TWelcomeForm>()},
        {"file groups", Fresh<TFileGroupSelectForm>()},
        {"start menu folder", Fresh<TSelectFolderForm>()},
        {"copy", Fresh<TCopyFileForm>()},
        {"next disk", Fresh<TChangeDiskForm>()},
        {"reboot", Fresh<TRebootForm>()},
        {"good end", Fresh<TGoodInstallForm>()},
        {"bad end", Fresh<TBadInstallForm>()},
        {"status", Fresh<TInstallStatusForm>()},
    };
    for (const Case& C : Forms) {
        SCOPED_TRACE(C.What);
        ExpectWholeOnScreen(*C.Open(), Screen);
    }
    InstallDisplay(nullptr);
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, SetupFormsOnScreenTest, ::testing::ValuesIn(CommonScreenSizes), ScreenSizeName);

} // namespace
