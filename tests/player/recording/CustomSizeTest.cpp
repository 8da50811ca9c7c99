/*
 * Drives the custom tape size dialog through the recording form's tape planning: each test picks
 * "Custom..." with Choose while a scripted user works the dialog that opens. The fixture inserts a
 * three-track disc and plans it on sixty minutes. Tests then compare the plan, the leftover list
 * and the saved size with what OK, Cancel, Escape, Enter and Help should leave. In each test the
 * handler for a form is queued with user.Work, Click or Press before the Choose that opens the
 * form.
 */
#include "tests/player/recording/TapePlanFixture.h"

#include "player/recording/CustSize.h"

#include "platform/win/user/MessageQueue.h"

namespace {

TCustomSizeDlg& SizeForm(TCustomForm& Form)
{
    // A dynamic_cast on a reference throws std::bad_cast if the form shown is not a
    // TCustomSizeDlg, failing the test instead of reading the wrong fields.
    return dynamic_cast<TCustomSizeDlg&>(Form);
}

// A 60-minute plan of a disc whose first track, 23:18, is 23.3 minutes
// exactly.
class CustomSizeTest : public TapePlanTest {
protected:
    CustomSizeTest()
    {
        // On thirty minutes a side, tracks 1 and 2 take 28.3 minutes of side one and track 3 goes
        // to side two, which gives SixtyMinutePlan.
        InsertLong({"23:18", "05:00", "04:00"});
        RecordDlg->PlanNewDisc();
    }

    static const TTapePlan SixtyMinutePlan;
};

// Side one's tracks, side two's tracks, the size's name, then each side's minutes.
const TTapePlan CustomSizeTest::SixtyMinutePlan{"1, 2", "3", "60 minutes", 30, 30};

TEST_F(CustomSizeTest, OKPlansWithTheTypedSizesAtSinglePrecision)
{
    user.Work("TCustomSizeDlg", "", [](TCustomForm& Form) {
        // The fields open showing the current plan's thirty minutes a side.
        EXPECT_EQ(SizeForm(Form).Side1Min->Text(), "30.0");
        EXPECT_EQ(SizeForm(Form).Side2Min->Text(), "30.0");
        TypeSizes(Form, "23.3", "23.3");
    });
    Choose("Custom...");
    // 23.3 in single precision is a little less than 23:18, which fits
    // neither side.
    EXPECT_EQ(RecordDlg->CurrentPlan(), (TTapePlan{"2, 3", "", "Custom...", 23.3f, 23.3f}));
    // Track 1 is left over, and its 23.30 minutes make the missed total.
    EXPECT_EQ(TrackListToText(RecordDlg->LftOvrLB), "1");
    EXPECT_EQ(RecordDlg->MissedTotal->Caption(), "23.30 Minutes");
    EXPECT_EQ(RecordDlg->FSavedTapeSize, 9);

    // The form is kept and shows the sizes of the plan the next time.
    TCustomSizeDlg* Shown = CustomSizeDlg;
    // Choosing a fixed size plans again first; the dialog then opens showing 22.5, half of 45, on
    // side one.
    Choose("45 minutes");
    user.Work("TCustomSizeDlg", "", [Shown](TCustomForm& Form) {
        EXPECT_EQ(&Form, Shown);
        EXPECT_EQ(SizeForm(Form).Side1Min->Text(), "22.5");
        // A decimal comma and surrounding spaces are both accepted: the plan gets 23.31 and 999,
        // and 23.31 on side one is enough for track 1's 23.3.
        TypeSizes(Form, "23,31", " 999 ");
    });
    Choose("Custom...");
    EXPECT_EQ(RecordDlg->CurrentPlan(), (TTapePlan{"1", "2, 3", "Custom...", 23.31f, 999.0f}));
}

TEST_F(CustomSizeTest, InvalidSizesSaySoAndKeepTheFormOpenOnTheWrongOne)
{
    // Each case names the side whose text is wrong, which picks both the message and the edit that
    // should take the focus.
    const struct {
        const char* SideOne;
        const char* SideTwo;
        const char* Wrong;
    } Cases[] = {
        {"", "30", "one"},
        {"abc", "30", "one"},
        {"0", "30", "one"},
        {"-5", "30", "one"},
        {"1000", "30", "one"},
        {"30", "999.01", "two"},
        // Above 0, but 0 in single precision.
        {"30", "1e-50", "two"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.SideOne) + " / " + Case.SideTwo);
        user.Work("TCustomSizeDlg", "", [&Case](TCustomForm& Form) {
            SizeForm(Form).Side1Min->SetText(Case.SideOne);
            SizeForm(Form).Side2Min->SetText(Case.SideTwo);
            TScriptedUser::ClickControl(Form, "OK");
        });
        const std::string Message = std::string("Enter the size of side ") + Case.Wrong +
            " in minutes: a number above 0 and at most 999.";
        // The error box is checked while the size dialog still shows behind it, so a bad size does
        // not close the dialog.
        user.Work("Error", Message, [](TCustomForm& Box) {
            EXPECT_TRUE(CustomSizeDlg->Visible());
            Box.SetModalResult(mrOk);
            // The user gives up once the box has gone.
            PostMessageA(CustomSizeDlg->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
        // Choose returns only once the posted Escape has cancelled the dialog.
        Choose("Custom...");

        // Focus is on the wrong side's edit, and the plan and saved size are as they were before
        // the dialog opened.
        TEdit* Wrong = std::string(Case.Wrong) == "one" ? CustomSizeDlg->Side1Min : CustomSizeDlg->Side2Min;
        EXPECT_EQ(CustomSizeDlg->ActiveControl(), Wrong);
        EXPECT_EQ(RecordDlg->CurrentPlan(), SixtyMinutePlan);
        EXPECT_EQ(RecordDlg->FSavedTapeSize, 2);
    }
}

TEST_F(CustomSizeTest, CancelKeepsThePlanAndGoesBackToTheSavedSizeWithoutPlanningAgain)
{
    // A hand-made plan that planning again would undo.
    Select(*RecordDlg->Side2LB, "3");
    // Removing track 3 from side two gives a plan that planning again would undo, so finding it
    // unchanged shows Cancel did not plan again.
    RecordDlg->RemS2Click(RecordDlg->RemS2);
    const TTapePlan HandMade{"1, 2", "", "60 minutes", 30, 30};
    ASSERT_EQ(RecordDlg->CurrentPlan(), HandMade);

    user.Click("TCustomSizeDlg", "", "Cancel");
    Choose("Custom...");
    EXPECT_EQ(RecordDlg->CurrentPlan(), HandMade);
    // A Tag of 0 on the size buttons shows the selection went back to the saved size.
    EXPECT_EQ(RecordDlg->TapeSizeRBG->Tag(), 0);

    // From the conversion view, Escape goes back to the tape view.
    Choose("CD -> .WAV");
    user.Press("TCustomSizeDlg", "", {VK_ESCAPE});
    Choose("Custom...");
    EXPECT_EQ(RecordDlg->CurrentPlan(), HandMade);
    EXPECT_FALSE(RecordDlg->DigPanel->Visible());
    EXPECT_TRUE(RecordDlg->Side1GB->Visible());

    // Going back swallowed no click of the user's.
    Choose("45 minutes");
    // On 22.5 minutes side one gets tracks 2 and 3, because track 1's 23.3 minutes no longer fits.
    EXPECT_EQ(TrackListToText(RecordDlg->Side1LB), "2, 3");
}

TEST_F(CustomSizeTest, OKWithTheSizesAsShownKeepsThemExactly)
{
    const struct {
        float SideOne;
        float SideTwo;
        const char* ShownOne;
        const char* ShownTwo;
    } Cases[] = {
        {30.0f, 22.75f, "30.0", "22.75"},
        {23.3f, 1.0f / 3, "23.3", "0.33333334"},
        {0.1f, 999.0f, "0.1", "999.0"},
    };
    // A third shows as "0.33333334", enough digits to give back the same float, so pressing Enter
    // on the untouched text reproduces each size exactly.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.ShownOne) + " / " + Case.ShownTwo);
        RecordDlg->LoadDiscPlan({"", "", "30 minutes", Case.SideOne, Case.SideTwo});
        user.Work("TCustomSizeDlg", "", [&Case](TCustomForm& Form) {
            EXPECT_EQ(SizeForm(Form).Side1Min->Text(), Case.ShownOne);
            EXPECT_EQ(SizeForm(Form).Side2Min->Text(), Case.ShownTwo);
            TScriptedUser::PressKeys(Form, {VK_RETURN});
        });
        Choose("Custom...");
        EXPECT_EQ(SideOneMinutes, Case.SideOne);
        EXPECT_EQ(SideTwoMinutes, Case.SideTwo);
    }
}

TEST_F(CustomSizeTest, HelpAsksForTheDialogsTopicAndLeavesTheFormOpen)
{
    Application->SetHelpFile("VELMORIN.HLP");
    user.Work("TCustomSizeDlg", "", [](TCustomForm& Form) {
        TScriptedUser::ClickControl(Form, "Help");
        TScriptedUser::ClickControl(Form, "Cancel");
    });
    Choose("Custom...");
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    // The dialog asks for help context 190, and the Cancel after it leaves the sixty-minute plan.
    EXPECT_EQ(Application->HelpRequests()[0].Data, 190);
    EXPECT_EQ(RecordDlg->CurrentPlan(), SixtyMinutePlan);
}

} // namespace
