/*
 * Draws a round indicator lamp: a black disc with a coloured disc inset by RimWidth, centred in
 * the largest square that fits the control. Each click flips the checked state. The setters
 * repaint only when the colour on show may change. The window is transparent and skips erasing, so
 * only the two discs are painted.
 */
#include "installer/wizard/LEDchk.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

#include <algorithm>

namespace {

// Registers the class by name during static initialisation, as a side effect of initialising this
// constant.
const bool Registered = (RegisterClass(TLEDCheck::StaticClass()), true);

// The coloured lamp sits this far inside its black rim.
constexpr int32_t RimWidth = 2;

} // namespace

RECT LampSquare(int32_t Width, int32_t Height)
{
    // Example: a 10 x 6 area gives Side 6, X 2 and Y 0, so the square is {2, 0, 8, 6}; the default
    // 7 x 7 bounds give {0, 0, 7, 7}.
    const int32_t Side = std::min(Width, Height);
    const int32_t X = (Width - Side) / 2;
    const int32_t Y = (Height - Side) / 2;
    return {X, Y, X + Side, Y + Side};
}

const TMetaClass& TLEDCheck::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TLEDCheck>("TLEDCheck", &TCustomControl::StaticClass())
                                        .Boolean("Checked", &TLEDCheck::Checked, &TLEDCheck::SetChecked)
                                        .Default(false)
                                        .Integer("OnColor", &TLEDCheck::OnColor, &TLEDCheck::SetOnColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(0x00FF00)
                                        .Integer("OffColor", &TLEDCheck::OffColor, &TLEDCheck::SetOffColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(0x0000FF)
                                        .Build();
    return Class;
}

TLEDCheck::TLEDCheck(TComponent* AOwner) : TCustomControl(AOwner)
{
    StoreBounds(0, 0, 7, 7);
}

void TLEDCheck::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TLEDCheck::WndProc(TMessage& Message)
{
    // No background of its own: the parent has painted beneath the window.
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TLEDCheck::SetChecked(bool Value)
{
    checked_ = Value;
    Invalidate();
}

void TLEDCheck::SetOnColor(TColor Value)
{
    onColor_ = Value;
    // Only the lit colour is on screen, so an unchecked lamp isn't repainted.
    if (checked_)
        Invalidate();
}

void TLEDCheck::SetOffColor(TColor Value)
{
    offColor_ = Value;
    if (!checked_)
        Invalidate();
}

void TLEDCheck::Toggle()
{
    SetChecked(!checked_);
}

void TLEDCheck::Click()
{
    // Toggles before the base Click, so code reached from the base Click sees the new state.
    Toggle();
    TCustomControl::Click();
}

void TLEDCheck::Paint()
{
    TCanvas* C = Canvas();
    const RECT Square = LampSquare(Width(), Height());
    // With no pen, each ellipse is its fill alone; at the default 7 x 7 the coloured disc spans 2
    // to 5.
    C->Pen()->SetStyle(psClear);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBlack);
    C->Ellipse(Square.left, Square.top, Square.right, Square.bottom);
    C->Brush()->SetColor(checked_ ? onColor_ : offColor_);
    C->Ellipse(Square.left + RimWidth, Square.top + RimWidth, Square.right - RimWidth, Square.bottom - RimWidth);
}
