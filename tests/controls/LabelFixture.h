// Captures of labels on a borderless form in the test font, and where the
// pixels of each colour lie.
#pragma once

#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/win/gdi/Surface.h"

#include <optional>

// The smallest rectangle around every pixel of one colour.
struct TColorBox {
    RECT Box{};
    int32_t Count = 0;
};

class LabelTest : public FormTest {
protected:
    LabelTest();

    // A label of class T at (10, 10) on the form, in the test font (cells of
    // 16 pixels, 8 wide) and the given face colour.
    template <typename T>
    T* Add(const std::string& Caption, TColor FontColor = clBlack)
    {
        auto* Label = new T(&Form);
        Label->Font()->SetName(TestFont());
        Label->Font()->SetHeight(-16);
        Label->Font()->SetColor(FontColor);
        Label->SetBounds(10, 10, Label->Width(), Label->Height());
        Label->SetCaption(Caption);
        Label->SetParent(&Form);
        return Label;
    }
    // Where Color lies in the form's client area.
    TColorBox Find(TColor Color);
    // The colour at a point of the form's client area.
    COLORREF At(int32_t X, int32_t Y);

    TForm Form{nullptr};

private:
    static const char* TestFont();
    // The form's pixels, after every pending paint.
    detail::TSurface Capture();
};
