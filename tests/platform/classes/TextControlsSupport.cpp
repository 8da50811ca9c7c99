/*
 * Helpers for text-control tests: a shown form, key presses with held modifiers, typing, and mouse
 * clicks and drags injected at client points. Each step is followed by a message pump, so the form
 * has handled the input before the test looks. PixelLetters turns a captured pixel row into
 * letters naming system colours.
 */
#include "tests/platform/classes/TextControlsSupport.h"

#include "platform/win/Input.h"
#include "platform/win/SysColors.h"

#include <vector>

TextControlsTest::TextControlsTest()
{
    Form.SetCaption("Text controls");
    Form.SetBounds(10, 10, 420, 320);
    Form.Show();
    Pump();
}

void TextControlsTest::Press(WORD Key, std::initializer_list<WORD> Held)
{
    // Held keys go down before the key and come up after it, in the same order they went down.
    for (WORD H : Held)
        InjectKey(H, true);
    InjectKey(Key, true);
    InjectKey(Key, false);
    for (WORD H : Held)
        InjectKey(H, false);
    Pump();
}

void TextControlsTest::Type(const std::string& Chars) { TScriptedUser::TypeChars(Form, Chars); }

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

std::string PixelLetters(detail::TSurface& Capture, int32_t Y, int32_t From, int32_t To)
{
    struct Named {
        int32_t Index;
        char Letter;
    };
    static const Named Colours[] = {{COLOR_WINDOW, 'W'}, {COLOR_BTNFACE, 'F'}, {COLOR_BTNSHADOW, 'S'},
                                    {COLOR_3DDKSHADOW, 'K'}, {COLOR_3DLIGHT, 'L'}, {COLOR_HIGHLIGHT, 'H'}};
    std::string Letters;
    for (int32_t X = From; X < To; ++X) {
        // GetSysColor gives red in the low byte, so each colour is rebuilt with red high to
        // compare with the capture's pixel. A pixel matching no listed colour becomes '?', and the
        // first listed match wins.
        const uint32_t Pixel = Capture.PixelRow(Y)[X] & 0xFFFFFF;
        char Letter = '?';
        for (const Named& C : Colours) {
            const COLORREF Ref = GetSysColor(C.Index);
            if (Pixel == ((uint32_t(GetRValue(Ref)) << 16) | (GetGValue(Ref) << 8) | GetBValue(Ref))) {
                Letter = C.Letter;
                break;
            }
        }
        Letters += Letter;
    }
    return Letters;
}
