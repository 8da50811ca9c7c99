// The look of message dialogs and boxes: icon, text lines and wrapping,
// sizes, and the buttons below.
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/MessageForm.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A bare '\r' separates the two sentences, so the message has two lines.
const std::string kSideTwo = "Ready to record Side 2.\rPlease position the media for Side 2!";

class MessageFormTest : public FormTest {
protected:
    // The unique_ptr frees each dialog when the test is done with it; the cast treats
    // CreateMessageDialog's result as a TMessageForm.
    static std::unique_ptr<TMessageForm> Dialog(const std::string& Text, TMsgDlgType Type = mtCustom,
                                                TMsgDlgButtons Buttons = MsgDlgButton(mbOK))
    {
        return std::unique_ptr<TMessageForm>(static_cast<TMessageForm*>(CreateMessageDialog(Text, Type, Buttons)));
    }

    // The colours of a control's area in a capture of its shown form.
    static std::vector<COLORREF> ControlPixels(TMessageForm& Form, const TControl& Control)
    {
        // The capture covers the whole window including its frame, so the control's screen origin
        // is turned into an offset from the window's top-left corner.
        const detail::TSurface Capture = detail::CaptureWindow(Form.Handle());
        RECT Window;
        GetWindowRect(Form.Handle(), &Window);
        const POINT Origin = Form.ClientToScreen({Control.Left(), Control.Top()});
        std::vector<COLORREF> Pixels;
        for (int32_t Y = 0; Y < Control.Height(); ++Y)
            for (int32_t X = 0; X < Control.Width(); ++X)
                Pixels.push_back(Capture.ColorOf(Capture.Value(Origin.x - Window.left + X, Origin.y - Window.top + Y)));
        return Pixels;
    }

    // A one-line message's height is the unit the line-count tests compare against.
    static int32_t LineHeight() { return Dialog("a")->Message()->Height(); }
};

} // namespace

TEST_F(MessageFormTest, EachKindShowsItsIconAndItsText)
{
    struct Case {
        TMsgDlgType Type;
        WORD Icon;
        COLORREF Mark; // a colour only the icon has
    };
    const Case Cases[] = {
        {mtWarning, IDI_EXCLAMATION, RGB(255, 255, 0)},
        {mtError, IDI_HAND, RGB(255, 0, 0)},
        {mtInformation, IDI_ASTERISK, RGB(0, 0, 255)},
        {mtConfirmation, IDI_QUESTION, RGB(0, 0, 255)},
    };
    for (const Case& C : Cases) {
        // Each kind is shown with OK and Abort, so the layout has two buttons.
        auto Form = Dialog(kSideTwo, C.Type, MsgDlgButton(mbOK) | MsgDlgButton(mbAbort));
        ASSERT_NE(Form->Image(), nullptr) << C.Type;
        EXPECT_EQ(Form->Image()->Picture()->Icon()->Handle(), LoadIconA(0, C.Icon)) << C.Type;
        Form->Show();
        Pump();
        const std::vector<COLORREF> Icon = ControlPixels(*Form, *Form->Image());
        // A colour only the icon has proves the icon was drawn, not just assigned.
        EXPECT_NE(std::count(Icon.begin(), Icon.end(), C.Mark), 0) << C.Type;
        const std::vector<COLORREF> Text = ControlPixels(*Form, *Form->Message());
        // More than 20 black pixels in the message area show that the text was drawn.
        EXPECT_GT(std::count(Text.begin(), Text.end(), RGB(0, 0, 0)), 20) << C.Type << ": the text is drawn";
    }
    EXPECT_EQ(Dialog(kSideTwo)->Image(), nullptr) << "mtCustom has no icon";
    // Reloading the stock icon after the dialogs were freed must give the same handle, so the
    // dialogs did not destroy it.
    EXPECT_EQ(LoadIconA(0, IDI_QUESTION), Dialog("", mtConfirmation)->Image()->Picture()->Icon()->Handle())
        << "freeing the dialogs left the shared icon";
}

TEST_F(MessageFormTest, TextLinesBreakAtEveryKindOfLineEndAndWrapWithinHalfTheScreen)
{
    std::string Long;
    for (int I = 0; I < 60; ++I)
        Long += "position the media ";
    struct Case {
        std::string Text;
        int32_t Lines;
    };
    // "\r\n" counts as one break, an empty line between breaks is a line of its own, and a
    // trailing break adds no line.
    const Case Cases[] = {
        {"a\rb", 2}, {"a\nb", 2}, {"a\r\nb", 2}, {"a\r\n\r\nb", 3}, {"a\n\nb", 3}, {"a\r\n", 1}, {kSideTwo, 2},
    };
    const int32_t Line = LineHeight();
    ASSERT_GT(Line, 0);
    for (const Case& C : Cases)
        EXPECT_EQ(Dialog(C.Text)->Message()->Height(), C.Lines * Line) << C.Text;
    // The 60 repeated phrases are much wider than half the screen, so the text must wrap.
    auto Wrapped = Dialog(Long);
    EXPECT_GT(Wrapped->Message()->Height(), 2 * Line);
    // A wrapped message is a whole number of lines high.
    EXPECT_EQ(Wrapped->Message()->Height() % Line, 0);
    EXPECT_LE(Wrapped->Message()->Width(), GetSystemMetrics(SM_CXSCREEN) / 2);
    // Wrapping fills lines to within 150 pixels of the half-screen bound.
    EXPECT_GT(Wrapped->Message()->Width(), GetSystemMetrics(SM_CXSCREEN) / 2 - 150);
}

TEST_F(MessageFormTest, TheTextIsShownAsItIsWithoutAccelerators)
{
    auto Form = Dialog("&Abort && retry");
    // The width is that of the raw string with its '&' characters, so no accelerator prefix is
    // removed or underlined.
    EXPECT_EQ(Form->Message()->Width(), detail::TTextMeasurer(Form->Font()->Handle()).TextWidth("&Abort && retry"));
    EXPECT_EQ(Form->PromptText(), "&Abort && retry");
}

TEST_F(MessageFormTest, TheDialogIsAsWideAsItsTextOrItsButtonsWithinABound)
{
    std::string Many;
    for (int I = 0; I < 300; ++I)
        Many += "side ";
    auto Short = Dialog("OK?", mtConfirmation);
    auto Longer = Dialog("Please position the media for Side 2 and press OK.", mtConfirmation);
    auto Longest = Dialog(Many, mtConfirmation);
    EXPECT_GT(Longer->ClientWidth(), Short->ClientWidth());
    EXPECT_GT(Longest->ClientWidth(), Longer->ClientWidth());
    for (TMessageForm* Form : {Short.get(), Longer.get(), Longest.get()}) {
        const TButton* Last = Form->Button(Form->ButtonCount() - 1);
        const int32_t Margin = Form->Image()->Left();
        // The image's left offset is used again as the right margin after the text or the last
        // button, whichever reaches further.
        EXPECT_EQ(Form->ClientWidth(),
                  std::max(Form->Message()->Left() + Form->Message()->Width(), Last->Left() + Last->Width()) + Margin);
    }
    // Even 300 words cannot make the text area wider than half the screen.
    EXPECT_LE(Longest->ClientWidth(),
              Longest->Message()->Left() + GetSystemMetrics(SM_CXSCREEN) / 2 + Longest->Image()->Left());
}

TEST_F(MessageFormTest, TheIconSitsTopLeftBesideTheTextAndTheButtonsAreCentredBelow)
{
    for (TMsgDlgButtons Buttons : {MsgDlgButton(mbOK), TMsgDlgButtons(MsgDlgButton(mbOK) | MsgDlgButton(mbAbort)),
                                   TMsgDlgButtons(mbYesNoCancel | MsgDlgButton(mbHelp))}) {
        auto Form = Dialog(kSideTwo, mtConfirmation, Buttons);
        const TControl* Icon = Form->Image();
        const TControl* Text = Form->Message();
        EXPECT_GT(Icon->Left(), 0);
        EXPECT_EQ(Icon->Top(), Text->Top());
        EXPECT_EQ(Icon->Width(), 32);
        EXPECT_GT(Text->Left(), Icon->Left() + Icon->Width());
        const TButton* First = Form->Button(0);
        const TButton* Last = Form->Button(Form->ButtonCount() - 1);
        EXPECT_GT(First->Top(), std::max(Icon->Top() + Icon->Height(), Text->Top() + Text->Height()));
        // Centring means the left margin equals the right one, so First.Left plus Last's right
        // edge equals ClientWidth, within 1 pixel for rounding. For example, buttons from 50 to
        // 250 in a 300-wide client give 50 + 250 = 300.
        EXPECT_LE(std::abs(First->Left() + (Last->Left() + Last->Width()) - Form->ClientWidth()), 1) << Buttons;
        // The space below the buttons equals the icon's top margin.
        EXPECT_EQ(Form->ClientHeight(), First->Top() + First->Height() + Icon->Top()) << "the same margin below";
    }
}

TEST_F(MessageFormTest, MessageBoxesShowTheIconTheirFlagsAskFor)
{
    struct Case {
        UINT Flags;
        WORD Icon; // 0: none
    };
    const Case Cases[] = {
        {MB_OK, 0},
        {MB_ICONHAND, IDI_HAND},
        {MB_OKCANCEL | MB_ICONQUESTION, IDI_QUESTION},
        {MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDI_EXCLAMATION},
        {MB_YESNO | MB_ICONASTERISK, IDI_ASTERISK},
    };
    for (const Case& C : Cases) {
        // Starting at 1, not 0, means a case with no icon passes only if the callback ran and
        // found no image.
        HICON Shown = 1;
        // The callback runs when the message box form appears; it records the icon and presses
        // Enter so MessageBoxA returns.
        user.Work("Title", "Text", [&](TCustomForm& Form) {
            const TImage* Image = dynamic_cast<TMessageForm&>(Form).Image();
            Shown = Image ? Image->Picture()->Icon()->Handle() : 0;
            TScriptedUser::PressKeys(Form, {VK_RETURN});
        });
        MessageBoxA(0, "Text", "Title", C.Flags);
        EXPECT_EQ(Shown, C.Icon ? LoadIconA(0, C.Icon) : 0) << C.Flags;
    }
}

TEST_F(MessageFormTest, AButtonsUnderlinedLetterAnswersWithOrWithoutAlt)
{
    struct Case {
        const char* Name;
        UINT Flags;
        std::vector<WORD> Keys; // pressed on the focused default button
        UINT AltChar;           // then Alt and this character, 0: none
        int32_t Answer;
    };
    const Case Cases[] = {
        {"N answers No", MB_YESNO, {'N'}, 0, IDNO},
        {"Y answers Yes from No", MB_YESNO | MB_DEFBUTTON2, {'Y'}, 0, IDYES},
        {"a letter of no button does nothing", MB_YESNOCANCEL, {'X', 'C', 'N'}, 0, IDNO},
        {"I ignores", MB_ABORTRETRYIGNORE, {'I'}, 0, IDIGNORE},
        {"Alt+R retries", MB_RETRYCANCEL, {}, 'r', IDRETRY},
    };
    for (const Case& C : Cases) {
        user.Work("Title", "Text", [&](TCustomForm& Form) {
            // The keys go to the focused default button; letters that match no button leave the
            // box open.
            TScriptedUser::PressKeys(Form, C.Keys);
            if (C.AltChar) {
                // WM_SYSCHAR is the message for Alt plus a character. It is posted to the focused
                // button and delivered by ProcessMessages before the callback returns, and the
                // lowercase 'r' still answers Retry.
                PostMessageA(GetFocus(), WM_SYSCHAR, C.AltChar, 1);
                Application->ProcessMessages();
            }
        });
        EXPECT_EQ(MessageBoxA(0, "Text", "Title", C.Flags), C.Answer) << C.Name;
    }
}
