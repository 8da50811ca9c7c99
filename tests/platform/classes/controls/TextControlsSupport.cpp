/*
 * Implements the text-control fixture's input helpers. Press, Mouse and ClickAt pump messages
 * after injecting, so the control has handled the input before the caller checks it. ClickAt and
 * Drag are built from Mouse calls.
 */
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/win/user/Input.h"

// The form is shown and pumped before any test adds controls to it with Add.
TextControlsTest::TextControlsTest()
{
    Form.SetCaption("Text controls");
    Form.SetBounds(10, 10, 420, 320);
    Form.Show();
    Pump();
}

// Held keys go down in list order before Key and come up in the same order after it.
void TextControlsTest::Press(WORD Key, const std::vector<WORD>& Held)
{
    for (WORD H : Held)
        InjectKey(H, true);
    InjectKey(Key, true);
    InjectKey(Key, false);
    for (WORD H : Held)
        InjectKey(H, false);
    Pump();
}

void TextControlsTest::Type(const std::string& Chars)
{
    TScriptedUser::TypeChars(Form, Chars);
}

// Client coordinates become screen coordinates; WM_MOUSEMOVE is sent as a move and any other
// message as a button event.
void TextControlsTest::Mouse(TControl& Control, UINT Message, int32_t X, int32_t Y)
{
    const POINT Screen = Control.ClientToScreen({X, Y});
    if (Message == WM_MOUSEMOVE)
        InjectMouseMove(Screen);
    else
        InjectMouseButton(Message, Screen);
    Pump();
}

void TextControlsTest::ClickAt(TControl& Control, int32_t X, int32_t Y, std::initializer_list<WORD> Held)
{
    for (WORD H : Held)
        InjectKey(H, true);
    // Mouse pumps after each call, so the button-down is handled before the button-up arrives.
    Mouse(Control, WM_LBUTTONDOWN, X, Y);
    Mouse(Control, WM_LBUTTONUP, X, Y);
    for (WORD H : Held)
        InjectKey(H, false);
    Pump();
}

void TextControlsTest::Drag(TControl& Control, POINT From, POINT To)
{
    Mouse(Control, WM_LBUTTONDOWN, From.x, From.y);
    Mouse(Control, WM_MOUSEMOVE, To.x, To.y);
    Mouse(Control, WM_LBUTTONUP, To.x, To.y);
}
