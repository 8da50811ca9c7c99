/*
 * Tests modal forms, message dialogs, message boxes and input queries, driven by the fixture's
 * scripted user. Each test queues the user's steps (Click, Answer, Press, Work) before the call
 * that blocks, because ShowModal, MessageDlg, MessageBoxA and InputQuery only return once a step
 * has answered the prompt inside their loop. The user matches each shown prompt by caption and
 * text, and records it as "caption: text" in Shown. TAskForm is a two-button dialog: OK ends the
 * loop by its modal result, while Delete must set the form's result in code. RecordingUser
 * collects the scripted user's failures in a vector so a test can assert on them instead of
 * failing.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/InputQuery.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"

namespace {

// A dialog with OK and Delete buttons.
class TAskForm : public TForm {
public:
    // The caption "Ask" is what the scripts below match this form by.
    explicit TAskForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Ask");
        Ok = AddButton("OK", mrOk);
        // With mrNone a click on Delete leaves the loop running; only its OnClick can end it.
        Delete = AddButton("Delete", mrNone);
    }
    TButton* Ok;
    TButton* Delete;

private:
    // ControlCount is read before SetParent adds the new button, so with no other controls the
    // first lands at x 10 and the second at x 90.
    TButton* AddButton(const char* Caption, TModalResult Result)
    {
        auto* Button = new TButton(this);
        Button->SetCaption(Caption);
        Button->SetModalResult(Result);
        Button->SetBounds(10 + 80 * ControlCount(), 10, 75, 25);
        Button->SetParent(this);
        return Button;
    }
};

// A scripted user of its own that keeps its failures.
struct RecordingUser {
    // Declared before User so the vector exists before User's callback can run and outlives it;
    // the callback captures this, so a copy's User would still push into the original's vector.
    std::vector<std::string> Failures;
    TScriptedUser User{[this](const std::string& Failure) { Failures.push_back(Failure); }};
};

} // namespace

TEST_F(FormTest, ShowModalFromATimerHandlerIsAnsweredByTheScriptedUser)
{
    TTimer Timer(nullptr);
    Timer.SetInterval(100);
    TModalResult Result = mrNone;
    Timer.OnTimer = [&](TObject*) {
        // Disabled first because the modal loop below keeps pumping messages, and a timer still
        // due every 100 ms would open further forms.
        Timer.SetEnabled(false);
        TAskForm Form(nullptr);
        Result = Form.ShowModal();
    };
    user.Click("Ask", "", "OK");
    // The handler only stores a result after the scripted click on OK has ended ShowModal.
    RunUntil([&] { return Result != mrNone; });
    EXPECT_EQ(Result, mrOk);
    // No queued step is left unused.
    EXPECT_EQ(user.Pending(), 0u);
}

TEST_F(FormTest, AMessageBoxNestedInAModalFormIsAnsweredInTurn)
{
    TAskForm Form(nullptr);
    Form.Delete->OnClick = [&](TObject*) {
        // The dialog's answer becomes the form's result, so ShowModal ends with the same value.
        Form.SetModalResult(MessageDlg("Delete the track?", mtConfirmation, mbYesNoCancel, 0));
    };
    // Steps are used in order: the first answers the Ask form, the second the confirmation opened
    // from inside it.
    user.Click("Ask", "", "Delete").Answer("Confirm", "Delete the track?", mrNo);
    EXPECT_EQ(Form.ShowModal(), mrNo);
    // The Ask form has no message text, hence the bare "Ask: ".
    EXPECT_EQ(user.Shown(), (std::vector<std::string>{"Ask: ", "Confirm: Delete the track?"}));
    EXPECT_FALSE(Form.Visible());
}

TEST_F(FormTest, ModalFormsDisableTheOtherFormsWhileTheyShow)
{
    TForm Main(nullptr);
    Main.Show();
    TAskForm Dialog(nullptr);
    bool MainEnabledDuring = true;
    // Work runs code on the shown form instead of clicking; here it reads Main's state while the
    // dialog is up.
    user.Work("Ask", "", [&](TCustomForm& F) {
        MainEnabledDuring = IsWindowEnabled(Main.Handle());
        F.SetModalResult(mrOk);
    });
    Dialog.ShowModal();
    EXPECT_FALSE(MainEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(Main.Handle()));
    // Activation goes back to the form that was active before the dialog.
    EXPECT_EQ(GetActiveWindow(), Main.Handle());
}

TEST_F(FormTest, AModalFormWhoseCloseQueryRefusesStaysOpen)
{
    TAskForm Form(nullptr);
    int Asked = 0;
    // The first query gives Asked 1, not above 1, so it refuses; the second gives 2 and lets the
    // form close.
    Form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++Asked > 1; };
    user.Work("Ask", "", [](TCustomForm& F) {
        auto& Ask = static_cast<TAskForm&>(F);
        // Sets the result mrOk, but the close query refuses, so the loop does not end here.
        Ask.Ok->Click(); // refused: the loop goes on
        // Posted, so the loop handles these after Work returns; the button clicks on the release,
        // which asks the close query a second time.
        PostMessageA(Ask.Ok->Handle(), WM_KEYDOWN, VK_SPACE, 1);
        // The key-up lParam has the previous-state and transition bits set with a repeat count of
        // 1, as for a real release.
        PostMessageA(Ask.Ok->Handle(), WM_KEYUP, VK_SPACE, LPARAM(0xC0000001u));
    });
    EXPECT_EQ(Form.ShowModal(), mrOk);
    EXPECT_EQ(Asked, 2);
}

TEST_F(FormTest, ShowModalRefusesAVisibleForm)
{
    TAskForm Form(nullptr);
    Form.Show();
    EXPECT_THROW(Form.ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, TheScriptedUserFailsUnexpectedWrongAndEndlessPromptsAtOnce)
{
    // While Recording exists its user answers the prompts, so the three failures land in its
    // vector instead of failing the test.
    RecordingUser Recording;
    // No step is queued, so the prompt is unexpected; the user closes it with mrCancel.
    EXPECT_EQ(MessageDlg("Surprise", mtInformation, MsgDlgButton(mbOK), 0), mrCancel);
    // The queued text differs from the shown one, and the failure names the expected text.
    Recording.User.Answer("Warning", "Other text", mrOk);
    EXPECT_EQ(MessageDlg("Text", mtWarning, MsgDlgButton(mbOK), 0), mrCancel);
    Recording.User.Work("Error", "", [](TCustomForm&) {}); // does nothing: the wait could never end
    EXPECT_EQ(MessageDlg("Stuck", mtError, MsgDlgButton(mbOK), 0), mrCancel);
    ASSERT_EQ(Recording.Failures.size(), 3u);
    EXPECT_NE(Recording.Failures[0].find("Unexpected prompt"), std::string::npos);
    EXPECT_NE(Recording.Failures[1].find("Other text"), std::string::npos);
    EXPECT_NE(Recording.Failures[2].find("wait forever"), std::string::npos);
}

// The timer is owned by the form and stays due every 500 ms, so the queue never falls quiet; the
// stuck wait must still be reported, once, and the form ends with mrCancel.
TEST_F(FormTest, AScriptThatNeverAnswersAFormWithARepeatingTimerFailsInTime)
{
    RecordingUser Recording;
    TAskForm Form(nullptr);
    auto* Blink = new TTimer(&Form); // due again and again, like a caret
    Blink->SetInterval(500);
    Blink->OnTimer = [](TObject*) {};
    Recording.User.Work("Ask", "", [](TCustomForm&) {});
    EXPECT_EQ(Form.ShowModal(), mrCancel);
    ASSERT_EQ(Recording.Failures.size(), 1u);
    EXPECT_NE(Recording.Failures[0].find("wait forever"), std::string::npos);
}

TEST_F(FormTest, MessageDialogKeysAndButtons)
{
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        std::vector<WORD> Keys;
        const char* Caption;
        TModalResult Result;
    };
    // Escape gives Cancel, else No, else the only button; Enter presses the first button, or Retry
    // of Abort/Retry/Ignore. Tab then Enter on OK/Cancel gives Cancel, and Right then Space moves
    // from Retry to Ignore, so keys act on the focused button.
    const Case Cases[] = {
        {mtConfirmation, mbYesNoCancel, {VK_ESCAPE}, "Confirm", mrCancel},
        {mtWarning, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), {VK_ESCAPE}, "Warning", mrNo},
        {mtError, MsgDlgButton(mbOK), {VK_ESCAPE}, "Error", mrOk},
        {mtInformation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), {VK_RETURN}, "Information", mrYes},
        {mtConfirmation, mbOKCancel, {VK_TAB, VK_RETURN}, "Confirm", mrCancel},
        {mtConfirmation, mbAbortRetryIgnore, {VK_RETURN}, "Confirm", mrRetry},
        {mtWarning, mbAbortRetryIgnore, {VK_RIGHT, VK_SPACE}, "Warning", mrIgnore},
    };
    for (const Case& C : Cases) {
        // The caption each case expects follows from the dialog type.
        user.Press(C.Caption, "Message", C.Keys);
        EXPECT_EQ(MessageDlg("Message", C.Type, C.Buttons, 0), C.Result) << C.Caption << " " << C.Buttons;
    }
}

TEST_F(FormTest, MessageDialogsOfTheirOwnKindCarryTheApplicationsTitle)
{
    Application->SetTitle("Velmorin");
    // A custom dialog takes the application's title as its caption; the button caption keeps its
    // ampersand.
    user.Click("Velmorin", "Note", "&No");
    EXPECT_EQ(MessageDlg("Note", mtCustom, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0), mrNo);
}

TEST_F(FormTest, MessageBoxButtonSetsDefaultsAndEscape)
{
    struct Case {
        UINT Type;
        WORD Key;
        int32_t Result;
    };
    // Enter picks the button named by MB_DEFBUTTONn, the first when none is given; Escape gives
    // Cancel, and in a box with only OK it gives OK.
    const Case Cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_RETURN, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_RETRYCANCEL, VK_RETURN, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_RETURN, IDIGNORE},
    };
    for (const Case& C : Cases) {
        user.Press("Title", "Text", {C.Key});
        EXPECT_EQ(MessageBoxA(0, "Text", "Title", C.Type), C.Result) << C.Type << " " << C.Key;
    }
    // Escape does nothing in a box without Cancel: the user must choose.
    user.Press("Title", "Text", {VK_ESCAPE, VK_RIGHT, VK_RETURN});
    // Escape is ignored, focus starts on Yes, Right moves it to No, and Enter presses No.
    EXPECT_EQ(MessageBoxA(0, "Text", "Title", MB_YESNO), IDNO);
    user.Press("Error", "", {VK_RETURN});
    // With null caption and text the box shows the caption "Error" and an empty text.
    EXPECT_EQ(MessageBoxA(0, nullptr, nullptr, MB_OK), IDOK);
}

TEST_F(FormTest, HelpButtonAsksForHelpAndLeavesTheDialogOpen)
{
    Application->SetHelpFile("VELMORIN.HLP");
    user.Work("Confirm", "", [](TCustomForm& F) {
        // The Help button is found by its Name among the dialog's child controls.
        for (int32_t I = 0; I < F.ControlCount(); ++I)
            if (F.Controls(I)->Name() == "Help")
                F.Controls(I)->Click();
        // Help leaves the result at mrNone, so the dialog stays open until the next line ends it.
        EXPECT_EQ(F.ModalResult(), mrNone);
        F.SetModalResult(mrOk);
    });
    EXPECT_EQ(MessageDlg("Help?", mtConfirmation, MsgDlgButton(mbOK) | MsgDlgButton(mbHelp), 42), mrOk);
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    // The help context passed to MessageDlg arrives as the request's Data with HELP_CONTEXT.
    EXPECT_EQ(Application->HelpRequests()[0].Data, 42);
    EXPECT_EQ(Application->HelpRequests()[0].Command, HELP_CONTEXT);
}

TEST_F(FormTest, InputQueryEditsTheValueAndKeepsItOnCancel)
{
    std::string Value = "Track 1";
    user.Work("Name", "Title of the track:", [](TCustomForm& F) {
        // Typing 0, backspace, 2 leaves "2" appended, so the editor starts with the caret after
        // "Track 1" and nothing selected.
        TScriptedUser::TypeChars(F, "0\b2");
        TScriptedUser::PressKeys(F, {VK_RETURN});
    });
    EXPECT_TRUE(InputQuery("Name", "Title of the track:", Value));
    EXPECT_EQ(Value, "Track 12");

    // The empty text matches this prompt as well as the full text did in the first step.
    user.Work("Name", "", [](TCustomForm& F) {
        TScriptedUser::TypeChars(F, "ignored");
        TScriptedUser::PressKeys(F, {VK_ESCAPE});
    });
    EXPECT_FALSE(InputQuery("Name", "Title of the track:", Value));
    // Escape cancels, and the typed text does not reach Value.
    EXPECT_EQ(Value, "Track 12");

    user.Click("Name", "", "Cancel");
    // Cancel makes InputBox return the default.
    EXPECT_EQ(InputBox("Name", "Title:", "Default"), "Default");
    user.Work("Name", "", [](TCustomForm& F) {
        TScriptedUser::TypeChars(F, "!");
        EXPECT_TRUE(TScriptedUser::ClickControl(F, "OK"));
    });
    EXPECT_EQ(InputBox("Name", "Title:", "Default"), "Default!");
}
