// The about box: its texts and icon, and links that open with the shell.
#include "player/Abtvln.h"

#include "cdcommon/Globalv.h"
#include "platform/classes/graphics/Icon.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Shell.h"
#include "tests/player/PlayerFixture.h"

namespace {

class AboutBoxTest : public PlayerTest {
protected:
    // CreateForm sets the global AboutBox, so each test starts with a new form.
    AboutBoxTest() { Application->CreateForm(AboutBox); }
    // The global is cleared so that no later test can reach the form made for this one.
    ~AboutBoxTest() override { AboutBox = nullptr; }

    // Presses the left button on the control and lets it go, twice when
    // Double (the second press a double click), and handles the messages.
    static void ClickOn(TWinControl& Control, bool Double)
    {
        // The point (4, 4) is in client coordinates, packed with x in the low word and y in the
        // high word, so it falls just inside the control's corner.
        const LPARAM Point = MAKELPARAM(4, 4);
        // The messages are posted rather than sent, so they wait in the queue in this order and
        // are all handled by the single ProcessMessages below.
        PostMessageA(Control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Point);
        PostMessageA(Control.Handle(), WM_LBUTTONUP, 0, Point);
        if (Double) {
            // In a real double click, Windows delivers WM_LBUTTONDBLCLK in place of the second
            // WM_LBUTTONDOWN, so the sequence here is down, up, double click, up.
            PostMessageA(Control.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, Point);
            PostMessageA(Control.Handle(), WM_LBUTTONUP, 0, Point);
        }
        Application->ProcessMessages();
    }

    // Collects the shell requests the box makes, so the tests can count and inspect them.
    TShellRecorder shell;
};

TEST_F(AboutBoxTest, LinksOpenOnceWithTheShellUnderTheHand)
{
    struct Case {
        TEdit* Link;
        const char* Opened;
        const char* Hint;
    };
    const Case Cases[] = {
        {AboutBox->WWWSite, "http://www.quenmark.example/", "Click here to access Quenmark's WWW site"},
        {AboutBox->Email1, "mailto:support@quenmark.example", "Click here to send E-mail to this address"},
        {AboutBox->Email2, "mailto:sales@quenmark.example", "Click here to send E-mail to this address"},
    };
    // The box is shown so that its links are on screen and receive the posted clicks.
    AboutBox->Show();
    for (const Case& C : Cases) {
        for (const bool Double : {false, true}) {
            // The count is taken before each click, so a single click and a double click on the
            // same link must each add exactly one request.
            const std::size_t Before = shell.Requests().size();
            ClickOn(*C.Link, Double);
            // ASSERT stops the test here, so back() below is never read when the request count is
            // wrong.
            ASSERT_EQ(shell.Requests().size(), Before + 1) << C.Opened << (Double ? ": a double click opens once" : "");
            const TShellRequest& Request = shell.Requests().back();
            EXPECT_EQ(Request.Operation, "Open");
            EXPECT_EQ(Request.File, C.Opened);
            // No parameters, the directory "." and SW_SHOWNORMAL are the exact arguments the open
            // request carries.
            EXPECT_EQ(Request.Parameters, "");
            EXPECT_EQ(Request.Directory, ".");
            EXPECT_EQ(Request.ShowCmd, SW_SHOWNORMAL);
        }
        EXPECT_EQ(C.Link->Cursor(), crHandPointer) << C.Opened;
        EXPECT_EQ(C.Link->Hint(), C.Hint);
        EXPECT_TRUE(C.Link->ReadOnly());
        EXPECT_EQ(C.Link->Font()->Color(), clPurple);
        EXPECT_EQ(C.Link->Font()->Style(), FontStyle(fsUnderline));
    }
}

TEST_F(AboutBoxTest, ShowsTheProgramWithTextsFittedToThePanel)
{
    EXPECT_EQ(AboutBox->Caption(), "About");
    EXPECT_EQ(AboutBox->ProductName->Caption(), "Velmorin32");
    EXPECT_NE(AboutBox->Copyright->Caption().find("Quenmark"), std::string::npos);
    EXPECT_NE(dynamic_cast<TIcon*>(AboutBox->ProgramIcon->Picture()->Graphic()), nullptr) << "the program's icon";

    // A version text of typical length is set after creation, so the checks also cover a label
    // that must fit a changed caption.
    AboutBox->Version->SetCaption("V. 3.02.117");
    // The panel's width less 10 is the width every link edit must take; for a 300-pixel panel that
    // is 290.
    const int32_t Inside = AboutBox->Panel1->Width() - 10;
    for (TLabel* Label : {AboutBox->ProductName, AboutBox->Version, AboutBox->Copyright, AboutBox->Comments}) {
        EXPECT_GT(Label->Width(), 0) << Label->Caption();
        EXPECT_LE(Label->Left() + Label->Width(), AboutBox->Panel1->Width()) << Label->Caption();
    }
    // Being narrower than the links shows that the product label is sized to its own text.
    EXPECT_LT(AboutBox->ProductName->Width(), Inside) << "fitted to its text again";
    EXPECT_GT(AboutBox->Comments->Height(), AboutBox->ProductName->Height()) << "the rights line wraps";
    for (TEdit* Link : {AboutBox->WWWSite, AboutBox->Email1, AboutBox->Email2})
        EXPECT_EQ(Link->Width(), Inside) << Link->Text();
}

TEST_F(AboutBoxTest, OKAndEnterEndItWithOne)
{
    // The scripted user answers the "About" dialog in queue order: the first ShowModal ends with a
    // click on OK, the second with Enter.
    user.Click("About", "", "OK").Press("About", "", {VK_RETURN});
    EXPECT_EQ(AboutBox->ShowModal(), mrOk);
    EXPECT_EQ(AboutBox->ShowModal(), mrOk);
    // Neither way of closing the box opens a link.
    EXPECT_TRUE(shell.Requests().empty());
}

} // namespace
