/*
 * Implements scrolling containers that show content larger than their client area by moving their
 * child controls. Each TScrollingWinControl owns two TControlScrollBar objects, one per axis,
 * which hold increment, margin, position, range and visibility. Their setters call back into the
 * owner's UpdateScrollBars. That method measures the range from the children when AutoScroll is
 * on, picks which frame bars to show, and pushes range, page and position to the frame. A position
 * change moves the children through ScrollBy, and WM_HSCROLL and WM_VSCROLL reach the matching bar
 * through ScrollMessage. TScrollBox adds a border style and the published properties.
 */
#include "platform/classes/controls/ScrollBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

// The comma expression turns the registration call into a bool initializer, so it runs during
// static initialization.
const bool Registered = (RegisterClasses({&TScrollBox::StaticClass()}), true);

} // namespace

const TMetaClass& TControlScrollBar::StaticClass()
{
    // Built once on first call; the defaults match the member initializers in the header (8, 0, 0,
    // 0, true).
    static const TMetaClass Class =
        TClassBuilder<TControlScrollBar>("TControlScrollBar", nullptr)
            .Integer("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement)
            .Default(8)
            .Integer("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin)
            .Default(0)
            .Integer("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition)
            .Default(0)
            .Integer("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
            .Default(0)
            .Boolean("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible)
            .Default(true)
            .Build();
    return Class;
}

TControlScrollBar::TControlScrollBar(TScrollingWinControl& Control, TScrollBarKind Kind)
    : control_(Control), kind_(Kind)
{
}

void TControlScrollBar::Assign(TPersistent* Source)
{
    // A source of another type falls back to the base Assign.
    auto* Other = dynamic_cast<TControlScrollBar*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    increment_ = Other->increment_;
    margin_ = Other->margin_;
    visible_ = Other->visible_;
    // The range is copied only when at least one side sets its range by hand, because SetRange
    // switches AutoScroll off; when both measure, the measured range is kept and AutoScroll stays
    // on.
    if (!control_.AutoScroll() || !Other->control_.AutoScroll())
        SetRange(Other->range_);
    // The position goes through SetPosition, so it is clamped and the children move.
    SetPosition(Other->position_);
}

int32_t TControlScrollBar::ControlSize() const
{
    // This extent is the page size for page scrolling and for the frame.
    return kind_ == sbVertical ? control_.ClientHeight() : control_.ClientWidth();
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    return control_.frame_.Shown(kind_ == sbVertical);
}

void TControlScrollBar::SetMargin(int32_t Value)
{
    margin_ = std::max(Value, 0);
    control_.UpdateScrollBars();
}

void TControlScrollBar::SetRange(int32_t Value)
{
    // AutoScroll is switched off before updating; otherwise UpdateScrollBars would measure over
    // the given range.
    control_.autoScroll_ = false;
    range_ = std::max(Value, 0);
    control_.UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value)
{
    visible_ = Value;
    control_.UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int32_t Value)
{
    // While loading, the value is stored unclamped because the range and size may not be final;
    // Loaded then runs UpdateScrollBars, which passes it through SetPosition again.
    if (control_.ComponentState().Contains(csLoading)) {
        position_ = Value;
        return;
    }
    // The highest position is the range less the page, never negative: range 500 and client 200
    // allow 0..300, while range 150 allows only 0.
    const int32_t Limit = std::max(0, range_ - ControlSize());
    Value = std::clamp(Value, 0, Limit);
    if (Value == position_)
        return;
    // Old minus new, so scrolling from 0 to 30 gives -30 and the children move 30 pixels up or
    // left.
    const int32_t Delta = position_ - Value;
    position_ = Value;
    if (kind_ == sbHorizontal)
        control_.ScrollBy(Delta, 0);
    else
        control_.ScrollBy(0, Delta);
    control_.UpdateScrollBars();
}

void TControlScrollBar::ScrollMessage(WORD Code, int32_t Track)
{
    const int32_t Page = ControlSize();
    switch (Code) {
    // Arrows step by Increment and page codes step by the client extent; every result is clamped
    // by SetPosition.
    case SB_LINEUP: SetPosition(position_ - increment_); break;
    case SB_LINEDOWN: SetPosition(position_ + increment_); break;
    case SB_PAGEUP: SetPosition(position_ - Page); break;
    case SB_PAGEDOWN: SetPosition(position_ + Page); break;
    case SB_THUMBTRACK:
    // Track is the thumb position taken from the message and used directly as the new position.
    case SB_THUMBPOSITION: SetPosition(Track); break;
    case SB_TOP: SetPosition(0); break;
    // SetPosition clamps range down to range minus page.
    case SB_BOTTOM: SetPosition(range_); break;
    }
}

const TMetaClass& TScrollingWinControl::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TScrollingWinControl>("TScrollingWinControl", &TWinControl::StaticClass()).Build();
    return Class;
}

// Members are initialised in declaration order, so frame_ exists before the two bars.
TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), frame_(*this), horz_(std::make_unique<TControlScrollBar>(*this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(*this, sbVertical))
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value)
{
    // Turning AutoScroll on re-measures at once; turning it off keeps the last measured range.
    autoScroll_ = Value;
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars()
{
    // updating_ blocks re-entry from ScrollBy and nested updates; without a handle there are no
    // frame bars to set.
    if (updating_ || !HandleAllocated() || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    updating_ = true;
    if (autoScroll_) {
        int32_t Right = 0, Bottom = 0;
        for (int32_t I = 0; I < ControlCount(); ++I) {
            const TControl* Child = Controls(I);
            if (!Child->Visible() || Child->Align() != alNone)
                continue;
            // Child edges are converted back to unscrolled coordinates by adding the position,
            // plus the margin: Left 10, Width 300, position 50 and margin 5 give 365.
            Right = std::max(Right, Child->Left() + Child->Width() + horz_->position_ + horz_->margin_);
            Bottom = std::max(Bottom, Child->Top() + Child->Height() + vert_->position_ + vert_->margin_);
        }
        horz_->range_ = Right;
        vert_->range_ = Bottom;
    }
    // The client area without bars; one bar's room may call for the other.
    const int32_t BarWidth = GetSystemMetrics(SM_CXVSCROLL), BarHeight = GetSystemMetrics(SM_CYHSCROLL);
    // A bar that is shown now has its room added back, which gives the full area as if no bars
    // were shown.
    const int32_t Width = ClientWidth() + (frame_.Shown(true) ? BarWidth : 0);
    const int32_t Height = ClientHeight() + (frame_.Shown(false) ? BarHeight : 0);
    bool Horizontal = horz_->visible_ && horz_->range_ > Width;
    bool Vertical = vert_->visible_ && vert_->range_ > Height;
    // A horizontal bar takes BarHeight from the height, so the vertical bar may then be needed,
    // and the vertical bar may in turn need the horizontal one. Example: 200 by 100 with 17-pixel
    // bars, ranges 250 and 90: the horizontal bar shows, and 90 > 83 shows the vertical too.
    if (Horizontal && !Vertical)
        Vertical = vert_->visible_ && vert_->range_ > Height - BarHeight;
    if (Vertical && !Horizontal)
        Horizontal = horz_->visible_ && horz_->range_ > Width - BarWidth;
    frame_.Show(false, Horizontal);
    frame_.Show(true, Vertical);
    // The flag is cleared before the loop. A SetPosition that moves children therefore runs a
    // nested update, and that update finds the positions unchanged and stops.
    updating_ = false;
    for (TControlScrollBar* Bar : {horz_.get(), vert_.get()}) {
        Bar->SetPosition(Bar->position_); // within the range that is left
        // The frame gets max = range − 1 so that it spans range pixels, with the client extent as
        // page: range 500 and client 200 give {0, 499, 200, pos}.
        frame_.SetRange(Bar->kind_ == sbVertical, {0, std::max(Bar->range_ - 1, 0), Bar->ControlSize(), Bar->position_});
    }
}

void TScrollingWinControl::ScrollBy(int32_t DeltaX, int32_t DeltaY)
{
    // Set while children move so that any update started by their bounds changes returns early;
    // aligned children stay in place.
    updating_ = true;
    for (int32_t I = 0; I < ControlCount(); ++I) {
        TControl* Child = Controls(I);
        if (Child->Align() == alNone)
            Child->SetBounds(Child->Left() + DeltaX, Child->Top() + DeltaY, Child->Width(), Child->Height());
    }
    updating_ = false;
    Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl)
{
    if (!AControl)
        return;
    POINT Origin{0, 0};
    const TControl* Control = AControl;
    // Sums Left and Top up the parent chain to get the control's offset inside this container.
    for (; Control && Control != this; Control = Control->Parent()) {
        Origin.x += Control->Left();
        Origin.y += Control->Top();
    }
    // The chain never reached this container, so the control is not a descendant and nothing
    // scrolls.
    if (Control != this)
        return;
    // When the far edge is past the room, the bar scrolls by the smaller of start and overshoot,
    // so an oversized control keeps its leading edge visible. Room 200, Start 150, Size 100
    // scrolls 50; Start 50, Size 300 scrolls 50, which puts its start at 0.
    auto Bring = [](TControlScrollBar& Bar, int32_t Start, int32_t Size) {
        const int32_t Room = Bar.ControlSize();
        if (Start + Size > Room)
            Bar.SetPosition(Bar.Position() + std::min(Start, Start + Size - Room));
        else if (Start < 0)
            Bar.SetPosition(Bar.Position() + Start);
    };
    Bring(*horz_, Origin.x, AControl->Width());
    Bring(*vert_, Origin.y, AControl->Height());
}

void TScrollingWinControl::Realign()
{
    TWinControl::Realign();
    UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd()
{
    // The handle first exists here, and UpdateScrollBars did nothing before it.
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollingWinControl::Resize()
{
    TWinControl::Resize();
    UpdateScrollBars();
}

void TScrollingWinControl::Loaded()
{
    TWinControl::Loaded();
    // The loading guard is now off, so the positions stored while loading are applied.
    UpdateScrollBars();
}

void TScrollingWinControl::WndProc(TMessage& Message)
{
    // The frame gets the message first, and a message it consumes reaches neither the bars nor the
    // base.
    if (HandleAllocated() && frame_.Handle(Message))
        return;
    switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        (Message.Msg == WM_VSCROLL ? vert_ : horz_)
            ->ScrollMessage(LOWORD(DWORD(Message.WParam)), int16_t(HIWORD(DWORD(Message.WParam))));
        return;
    }
    TWinControl::WndProc(Message);
}

const TMetaClass& TScrollBox::StaticClass()
{
    // The bar objects are published as owned objects: their setters Assign into the existing bars
    // rather than replacing them.
    static const TMetaClass Class =
        TClassBuilder<TScrollBox>("TScrollBox", &TScrollingWinControl::StaticClass())
            .Boolean("AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll)
            .Default(true)
            .Enum("BorderStyle", BorderStyleType(), &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle)
            .Default(bsSingle)
            .Object("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar)
            .Object("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar)
            .Integer("Color", &TScrollBox::Color, &TScrollBox::SetColor)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnFace)
            .Build();
    return Class;
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 185, 41);
}

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TScrollingWinControl::CreateParams(Params);
    // The border reaches new windows through the extended style here; SetBorderStyle applies it to
    // an existing one.
    Params.ExStyle |= detail::BorderExStyle(borderStyle_);
}

void TScrollBox::SetBorderStyle(TFormBorderStyle Value)
{
    borderStyle_ = Value;
    detail::ApplyBorderStyle(*this, Value);
}
