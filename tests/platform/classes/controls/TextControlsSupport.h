// A fixture for the text and list controls: a shown form to place them on,
// keys with Shift or Ctrl held, and mouse input at a control's client point.
#pragma once

#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"

#include <initializer_list>
#include <string>
#include <vector>

class TextControlsTest : public FormTest {
public:
    TextControlsTest();

    template <typename T>
    T* Add(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
    {
        auto* Control = new T(&Form);
        Control->SetBounds(Left, Top, Width, Height);
        Control->SetParent(&Form);
        Pump();
        return Control;
    }
    // Presses and releases Key on the focused window with Held keys down.
    void Press(WORD Key, const std::vector<WORD>& Held = {});
    void Type(const std::string& Chars);
    // A mouse message at a client point of the control (through the input
    // layer, so capture and hit testing apply).
    void Mouse(TControl& Control, UINT Message, int32_t X, int32_t Y);
    // A left click at a client point with Held keys down.
    void ClickAt(TControl& Control, int32_t X, int32_t Y, std::initializer_list<WORD> Held = {});
    // Left button down at one point, moved to the other, up there.
    void Drag(TControl& Control, POINT From, POINT To);

    TForm Form{nullptr};
};
