/*
 * Routes messages through a row scroller. Frame scroll-bar messages go to the scroller first,
 * WM_VSCROLL moves the top row, and window creation, resizing and font changes ask the subclass to
 * count its rows again.
 */
#include "platform/classes/controls/RowControl.h"

#include "platform/classes/core/ClassBuilder.h"

TCustomRowControl::TCustomRowControl(TComponent* AOwner) : TCustomControl(AOwner), scroller_(*this)
{
    SetTabStop(true);
    SetColor(clWindow);
}

const TMetaClass& TCustomRowControl::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomRowControl>("TCustomRowControl", &TCustomControl::StaticClass()).Build();
    return Class;
}

void TCustomRowControl::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= detail::BorderExStyle(borderStyle_);
}

void TCustomRowControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The frame bar's style can only be set once the window exists, so the rows are counted again
    // right after it is created.
    UpdateRows();
}

void TCustomRowControl::Resize()
{
    TCustomControl::Resize();
    UpdateRows();
}

void TCustomRowControl::SetBorderStyle(TFormBorderStyle Value)
{
    borderStyle_ = Value;
    detail::ApplyBorderStyle(*this, Value);
}

void TCustomRowControl::WndProc(TMessage& Message)
{
    // Before the handle exists the bars have no window to measure, so no message is routed to
    // them.
    if (HandleAllocated() && scroller_.Handle(Message))
        return;
    switch (Message.Msg) {
    case WM_VSCROLL:
        if (scroller_.Scroll(LOWORD(DWORD(Message.WParam)), int16_t(HIWORD(DWORD(Message.WParam)))))
            Invalidate();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    }
    TCustomControl::WndProc(Message);
    // Counted after the base class has handled CM_FONTCHANGED, so UpdateRows sees the new font.
    if (Message.Msg == CM_FONTCHANGED)
        UpdateRows();
}
