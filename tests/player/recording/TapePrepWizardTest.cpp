/*
 * Tests the three-page tape preparation wizard: the components its stored form makes, its elastic
 * layout, moving between pages with Previous, Next and the tabs, which ways out give which modal
 * result, and the check box that writes the no-instructions setting. A script is queued with
 * user.Work before ShowModal and runs against the form once it is shown modally, so ShowModal
 * returns the result the script caused. Most tests show the one dialog held by the fixture more
 * than once, so they also check what a second showing starts from. Click and ClickTab handle
 * pending messages before returning.
 */
#include "player/recording/Recins.h"

#include "cdcommon/VelmorinSettings.h"
#include "tests/player/PlayerFixture.h"

#include "platform/classes/core/IniFiles.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowPlacement.h"

#include <array>
#include <memory>

namespace {

// The wizard as the main window shows it, kept between showings.
class TapePrepWizardTest : public PlayerTest {
protected:
    // The scripts find the form by the wizard's caption or class name, which is why this downcast
    // is taken on trust.
    static TTapePrepDlg& Wizard(TCustomForm& Form) { return static_cast<TTapePrepDlg&>(Form); }

    // Clicks a control and handles what the click brought.
    static void Click(TCustomForm& Form, const std::string& Control)
    {
        // An ASSERT in a void helper returns from Click only, not from the calling test; the
        // control's name is streamed into the failure message.
        ASSERT_TRUE(TScriptedUser::ClickControl(Form, Control)) << Control;
        // Handles the messages the click posted, so the page change and the enabled state of the
        // buttons are settled before the caller checks them.
        Application->ProcessMessages();
    }

    // Clicks a tab the way a mouse does, by posting a left button down and up to the notebook's
    // own window rather than setting PageIndex, so the notebook's change handling runs.
    static void ClickTab(TTapePrepDlg& Dlg, int32_t Index)
    {
        const RECT Tab = Dlg.Prepnbk->TabRect(Index);
        // The centre of the tab packed as x in the low word and y in the high word; for a tab from
        // left 10 to right 70 and from top 2 to bottom 22, the point is (40, 12).
        const LPARAM Point = MAKELPARAM(WORD((Tab.left + Tab.right) / 2), WORD((Tab.top + Tab.bottom) / 2));
        // 0x0001 is MK_LBUTTON, marking the left button as held while it goes down.
        PostMessageA(Dlg.Prepnbk->Handle(), WM_LBUTTONDOWN, 0x0001, Point);
        PostMessageA(Dlg.Prepnbk->Handle(), WM_LBUTTONUP, 0, Point);
        Application->ProcessMessages();
    }

    // The page shown and whether Previous and Next are enabled.
    struct TButtons {
        std::string Page;
        bool Previous;
        bool Next;
        // The defaulted comparison lets EXPECT_EQ check all three fields at once and print the
        // whole triple on failure.
        bool operator==(const TButtons&) const = default;
    };
    static TButtons ButtonsOf(const TTapePrepDlg& Dlg)
    {
        return {Dlg.Prepnbk->ActivePage(), Dlg.PrevBtn->Enabled(), Dlg.NextBtn->Enabled()};
    }

    // Opens the ini file on each call, so it reports what is stored now rather than a cached
    // value.
    bool NoInstructionsSet()
    {
        TIniFile Ini(kVelmorinIni);
        return ReadSetting(Ini, kNoRecordInstructions);
    }

    // Made without an owner and kept for the whole test, so repeated ShowModal calls show the same
    // object again; OnlyRecordEndsWithOk replaces it once per case.
    std::unique_ptr<TTapePrepDlg> dlg = std::make_unique<TTapePrepDlg>(nullptr);
};

} // namespace

TEST_F(TapePrepWizardTest, StoredFormMakesEveryComponentInItsPlace)
{
    TTapePrepDlg& Dlg = *dlg;
    EXPECT_EQ(Dlg.Caption(), "Preparation to Record your CD");
    EXPECT_FALSE(Dlg.Scaled());
    EXPECT_EQ(Dlg.Prepnbk->Pages()->Text(), "Step 1\r\nStep 2\r\nStep 3\r\n");
    const std::vector<std::pair<TControl*, int32_t>> OnPages = {
        {Dlg.ConnectImg, 0}, {Dlg.ConIns, 0}, {Dlg.TapeImg, 1}, {Dlg.Step2Inst, 1}, {Dlg.MixerImg, 2},
        {Dlg.VolIns, 2},     {Dlg.OKBtn, 2},  {Dlg.HelpBtn, 2}, {Dlg.noInstCB, 2},
    };
    // Objects(Page) gives the page control behind each tab, so each control must sit directly on
    // the page listed for it.
    for (auto [Control, Page] : OnPages)
        EXPECT_EQ(Control->Parent(), Dlg.Prepnbk->Pages()->Objects(Page)) << Control->Name();
    for (TSmartImage* Image : {Dlg.ConnectImg, Dlg.TapeImg, Dlg.MixerImg}) {
        EXPECT_TRUE(Image->Stretch()) << Image->Name();
        EXPECT_FALSE(Image->Picture()->Graphic()->Empty()) << Image->Name();
    }
    for (TMemo* Memo : {Dlg.ConIns, Dlg.Step2Inst, Dlg.VolIns}) {
        EXPECT_TRUE(Memo->ReadOnly()) << Memo->Name();
        // More than three lines shows that the instruction text was actually read from the stored
        // form.
        EXPECT_GT(Memo->Lines()->Count(), 3) << Memo->Name() << ": " << Memo->Lines()->Text();
    }
    EXPECT_EQ(Dlg.OKBtn->Caption(), "&Record");
    EXPECT_EQ(Dlg.OKBtn->Hint(), "Click here to being recording");
    EXPECT_EQ(Dlg.OKBtn->ModalResult(), mrOk);
    EXPECT_FALSE(Dlg.HelpBtn->Visible());
    EXPECT_FALSE(Dlg.HelpBtn->Enabled());
    EXPECT_EQ(Dlg.noInstCB->Caption(), "Do not show these instructions again.");
    EXPECT_EQ(Dlg.NextBtn->Caption(), "&Next");
    EXPECT_EQ(Dlg.PrevBtn->Caption(), "&Previous");
    // Cancel is a child of the form itself rather than of a page, so it stays reachable from every
    // step.
    EXPECT_EQ(Dlg.CancelBtn->Parent(), &Dlg);
}

// The elastic form keeps the design on the machine's screen of its design.
TEST_F(TapePrepWizardTest, ElasticFormKeepsTheLayoutOnTheDesignScreen)
{
    ASSERT_NE(dlg->ElasticForm1, nullptr);
    // The elastic form component is owned by the dialog, so it is freed together with it.
    EXPECT_EQ(dlg->ElasticForm1->Owner(), dlg.get());
    std::array<int32_t, 4> Shown{};
    // The script records the Next button's bounds while the dialog is on screen, because those are
    // the values the elastic layout has produced.
    user.Work("TTapePrepDlg", "", [&Shown](TCustomForm& Form) {
        const TButton& Next = *Wizard(Form).NextBtn;
        Shown = {Next.Left(), Next.Top(), Next.Width(), Next.Height()};
        EXPECT_TRUE(TScriptedUser::ClickControl(Form, "Cancel"));
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(Shown, (std::array{327, 296, 75, 25}));
    EXPECT_EQ(dlg->ClientWidth(), 500);
    EXPECT_EQ(dlg->ClientHeight(), 330);
}

TEST_F(TapePrepWizardTest, ButtonsAndTabsWalkThePagesAndEachShowingStartsAtStepOne)
{
    // The form is looked up by caption here and by class name in the other tests; both must find
    // the same window.
    user.Work("Preparation to Record your CD", "", [](TCustomForm& Form) {
        TTapePrepDlg& Dlg = Wizard(Form);
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 1", false, true}));
        Click(Form, "NextBtn");
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 2", true, true}));
        Click(Form, "NextBtn");
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 3", true, false}));
        // Checks the OK button's own window as well as its Visible property, since both have to
        // agree for the user to see it.
        EXPECT_TRUE(Dlg.OKBtn->Visible() && IsWindowVisible(Dlg.OKBtn->Handle()));
        Click(Form, "PrevBtn");
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 2", true, true}));
        ClickTab(Dlg, 2);
        // Reaching the last page by its tab must disable Next just as reaching it with Next does.
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 3", true, false})) << "a tab sets the buttons as Next does";
        ClickTab(Dlg, 0);
        EXPECT_EQ(ButtonsOf(Dlg), (TButtons{"Step 1", false, true}));
        // The dialog is left on the last page before Cancel, so the second showing proves the page
        // is reset rather than already on Step 1.
        ClickTab(Dlg, 2);
        TScriptedUser::ClickControl(Form, "Cancel");
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);

    user.Work("TTapePrepDlg", "", [](TCustomForm& Form) {
        EXPECT_EQ(ButtonsOf(Wizard(Form)), (TButtons{"Step 1", false, true})) << "shown again: back at the start";
        TScriptedUser::ClickControl(Form, "Cancel");
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
}

// Every way out but Record ends with Cancel, from any page.
TEST_F(TapePrepWizardTest, OnlyRecordEndsWithOk)
{
    const struct {
        const char* Way;
        std::function<void(TCustomForm&)> Act;
        TModalResult Result;
    } Cases[] = {
        {"Record",
         [](TCustomForm& Form) {
             // Two Next clicks reach Step 3, the only page that holds OKBtn.
             Click(Form, "NextBtn");
             Click(Form, "NextBtn");
             TScriptedUser::ClickControl(Form, "OKBtn");
         },
         mrOk},
        {"Cancel on the first page", [](TCustomForm& Form) { TScriptedUser::ClickControl(Form, "Cancel"); }, mrCancel},
        {"Escape on the first page", [](TCustomForm& Form) { TScriptedUser::PressKeys(Form, {VK_ESCAPE}); }, mrCancel},
        // Next is focused and turns disabled on the last page; Escape still works.
        {"Escape on the last page",
         [](TCustomForm& Form) {
             // Space presses the focused Next button twice, which brings the notebook to index 2,
             // the last page.
             TScriptedUser::PressKeys(Form, {VK_SPACE, VK_SPACE});
             EXPECT_EQ(Wizard(Form).Prepnbk->PageIndex(), 2);
             TScriptedUser::PressKeys(Form, {VK_ESCAPE});
         },
         mrCancel},
        {"Enter on the first page, then Cancel",
         [](TCustomForm& Form) {
             TScriptedUser::PressKeys(Form, {VK_RETURN});
             // ModalResult still mrNone after Enter means the dialog has not closed.
             EXPECT_EQ(Form.ModalResult(), mrNone) << "Enter alone never records";
             TScriptedUser::ClickControl(Form, "Cancel");
         },
         mrCancel},
    };
    for (const auto& Case : Cases) {
        // A fresh dialog for each case keeps any page or state left by the previous case from
        // leaking in.
        dlg = std::make_unique<TTapePrepDlg>(nullptr);
        user.Work("TTapePrepDlg", "", Case.Act);
        EXPECT_EQ(dlg->ShowModal(), Case.Result) << Case.Way;
    }
}

TEST_F(TapePrepWizardTest, CheckBoxWritesTheSettingAndShowsItAsItIsOnEachShowing)
{
    user.Work("TTapePrepDlg", "", [this](TCustomForm& Form) {
        // The check box lives on the third page, so that tab is opened first.
        ClickTab(Wizard(Form), 2);
        // Each click toggles the box and writes the setting at once, as the two checks that follow
        // show; the third click leaves it set before Record.
        Click(Form, "noInstCB");
        EXPECT_TRUE(NoInstructionsSet());
        Click(Form, "noInstCB");
        EXPECT_FALSE(NoInstructionsSet());
        Click(Form, "noInstCB");
        TScriptedUser::ClickControl(Form, "OKBtn");
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_TRUE(NoInstructionsSet());

    // The "Recording Options" dialog turns the instructions on again.
    {
        // The block ends this TIniFile before the next showing reads the setting, standing in for
        // the other dialog that clears it.
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kNoRecordInstructions, false);
    }
    user.Work("TTapePrepDlg", "", [](TCustomForm& Form) {
        EXPECT_FALSE(Wizard(Form).noInstCB->Checked()) << "the box follows the setting, not the last showing";
        TScriptedUser::ClickControl(Form, "Cancel");
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    // Cancel without touching the box leaves the setting as it was when the dialog was shown.
    EXPECT_FALSE(NoInstructionsSet());
}
