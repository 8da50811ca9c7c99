// The "Correct Information" dialog ends with 1 to 4, shown modally or, as
// the main window shows it, modelessly; Enter in the new value moves on.
#include "player/Corrinfo.h"

#include "platform/win/user/Keyboard.h"
#include "tests/player/PlayerFixture.h"

namespace {

using TUserAction = std::function<void(TCustomForm& Form)>;

class CorrectionDialog : public PlayerTest {
protected:
    CorrectionDialog()
    {
        Application->CreateForm(Main);
        Main->Show();
        Application->CreateForm(CorInfoDlg);
    }
    ~CorrectionDialog() override { CorInfoDlg = nullptr; }

    // What the user does, in the dialog shown modally (the result it ends
    // with) or modelessly as the main window shows it (the result it holds
    // once the messages are handled).
    TModalResult Run(bool Modal, const TUserAction& Action)
    {
        if (Modal) {
            // ShowModal does not return until the dialog ends, so the action is handed to the
            // scripted user first and runs once the window captioned "Correct Information" is up.
            user.Work("Correct Information", "", Action);
            return CorInfoDlg->ShowModal();
        }
        // A modelessly shown form keeps its last result, as the table test checks, so without this
        // reset a round would read the previous round's 1 to 4.
        CorInfoDlg->SetModalResult(mrNone);
        CorInfoDlg->Show();
        Action(*CorInfoDlg);
        // The clicks and keys post messages; they are handled here, before the result is read.
        Application->ProcessMessages();
        return CorInfoDlg->ModalResult();
    }

    static TUserAction Click(const std::string& Control)
    {
        // The cases pass both control names (OKBtn) and captions with their '&' (&Prior Track); a
        // click that finds nothing fails with that text.
        return [Control](TCustomForm& Form) { EXPECT_TRUE(TScriptedUser::ClickControl(Form, Control)) << Control; };
    }

    static TUserAction Press(WORD Key)
    {
        return [Key](TCustomForm& Form) { TScriptedUser::PressKeys(Form, {Key}); };
    }

    TForm* Main = nullptr;
};

TEST_F(CorrectionDialog, StoredFormHasADisabledCaptionHelpButton)
{
    ASSERT_NE(CorInfoDlg->CapHelp1, nullptr);
    // The caption help button belongs to the dialog itself, and it stays visible while disabled.
    EXPECT_EQ(CorInfoDlg->CapHelp1->Owner(), CorInfoDlg);
    EXPECT_FALSE(CorInfoDlg->CapHelp1->Enabled());
    EXPECT_TRUE(CorInfoDlg->CapHelp1->Visible());
}

TEST_F(CorrectionDialog, EndsWithOneToFourModalOrModeless)
{
    struct Case {
        const char* What;
        TUserAction Action;
        TModalResult Result;
        bool Hides;
    };
    // Prior and Next Track end with 3 and 4 but leave the modeless dialog shown; OK, Cancel and
    // Escape also hide it.
    const Case Cases[] = {
        {"OK", Click("OKBtn"), 1, true},
        {"Cancel", Click("CancelBtn"), 2, true},
        {"Escape", Press(VK_ESCAPE), 2, true},
        {"Prior Track", Click("&Prior Track"), 3, false},
        {"Next Track", Click("&Next Track"), 4, false},
    };
    for (const bool Modal : {true, false}) {
        for (const Case& C : Cases) {
            const std::string What = std::string(C.What) + (Modal ? " (modal)" : " (modeless)");
            EXPECT_EQ(Run(Modal, C.Action), C.Result) << What;
            if (!Modal) {
                EXPECT_EQ(CorInfoDlg->Visible(), !C.Hides) << What;
                EXPECT_EQ(CorInfoDlg->ModalResult(), C.Result) << What << ": kept while shown modelessly";
            }
            EXPECT_FALSE(Application->Terminated()) << What;
            EXPECT_TRUE(Main->Visible()) << What;
            // Hiding after each case makes every modeless round start from a hidden dialog.
            CorInfoDlg->Hide();
        }
    }
}

TEST_F(CorrectionDialog, EnterInTheNewValueMovesOnAndKeepsTheDialogOpen)
{
    for (const bool Modal : {true, false}) {
        // The edit must have the focus before the run so the typed characters and the first Enter
        // reach it; the second Enter then lands on OK and gives mrOk.
        CorInfoDlg->SetActiveControl(CorInfoDlg->NewValueEB);
        const TModalResult Result = Run(Modal, [](TCustomForm&) {
            TScriptedUser::TypeChars(*CorInfoDlg, "Rock & Roll");
            TScriptedUser::PressKeys(*CorInfoDlg, {VK_RETURN});
            EXPECT_EQ(CorInfoDlg->ModalResult(), mrNone);
            EXPECT_TRUE(CorInfoDlg->Visible());
            EXPECT_TRUE(CorInfoDlg->OKBtn->Focused()) << "the focus moved on to OK";
            TScriptedUser::PressKeys(*CorInfoDlg, {VK_RETURN});
        });
        EXPECT_EQ(Result, mrOk) << "Enter on the focused OK" << (Modal ? " (modal)" : " (modeless)");
        EXPECT_EQ(CorInfoDlg->NewValueEB->Text(), "Rock & Roll") << "no carriage return typed into the value";
        // Without clearing, the modeless round would append to the modal round's text and read
        // "Rock & RollRock & Roll".
        CorInfoDlg->NewValueEB->Clear();
    }
}

TEST_F(CorrectionDialog, ControlsLeadToItsHelpTopicAndShowNamesAsTheyAre)
{
    // All six controls, the edit included, carry help context 200.
    for (TControl* Control :
         std::initializer_list<TControl*>{CorInfoDlg->NewValueEB, CorInfoDlg->OKBtn, CorInfoDlg->CancelBtn,
                                          CorInfoDlg->PrevTrkBtn, CorInfoDlg->NxtTrkbtn, CorInfoDlg->HelpBtn})
        EXPECT_EQ(Control->HelpContext(), 200) << Control->Name();
    EXPECT_FALSE(CorInfoDlg->OldLbl->ShowAccelChar()) << "an '&' in an old name is shown, not taken as an accelerator";
}

} // namespace
