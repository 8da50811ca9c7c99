// A fixture for the standard controls' tests: a shown form with a focusable
// box, keys posted to the focused window, clicks, and a window to hold
// graphic controls whose looks are checked.
#pragma once

#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"

#include <string>

// A form with a focusable box and, beside it, the controls under test.
class TControlsForm : public TForm {
public:
    explicit TControlsForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Controls");
        SetBounds(0, 0, 300, 200);
        Box = new TTestBox(this);
        Box->SetParent(this);
    }
    template <typename T>
    T* Add(int32_t Left, int32_t Top, const std::string& Caption = "", TWinControl* Parent = nullptr)
    {
        auto* Control = new T(this);
        Control->SetLeft(Left);
        Control->SetTop(Top);
        Control->SetCaption(Caption);
        Control->SetParent(Parent ? Parent : this);
        return Control;
    }
    TTestBox* Box;
};

class ControlsTest : public FormTest {
protected:
    ControlsTest()
    {
        Form.Show();
        Form.Box->SetFocus();
        Pump();
    }
    void Key(WORD Code, bool Down)
    {
        PostMessageA(GetFocus(), Down ? WM_KEYDOWN : WM_KEYUP, Code, Down ? 1 : LPARAM(0xC0000001u));
        Pump();
    }
    void Tap(WORD Code)
    {
        Key(Code, true);
        Key(Code, false);
    }
    // A left click at (X, Y) of a control.
    static void ClickAt(TControl& Control, int32_t X, int32_t Y)
    {
        Control.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
        Control.Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    }
    // A window in the face colour without a frame, for graphic controls:
    // its capture starts at its client area's top left.
    TTestContainer* Host(int32_t Width, int32_t Height)
    {
        auto* Host = Form.Add<TTestContainer>(100, 10);
        Host->SetBounds(100, 10, Width, Height);
        Host->SetColor(clBtnFace);
        return Host;
    }
    TControlsForm Form{nullptr};
};
