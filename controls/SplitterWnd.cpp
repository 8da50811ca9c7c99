/*
 * Lays out the TPane children of a TSplitterWnd one after another, separated by bars Thickness
 * pixels thick, and lets the user drag the bars. With swHorizontal the panes are stacked from top
 * to bottom; with swVertical they sit side by side. Each pane's paneSize_ covers its own slot plus
 * its share of the neighbouring bars, and FixUp keeps the sizes summing to Extent by giving the
 * remainder to the last pane. A pane joins through SetSplitterWnd and Attach and leaves through
 * Detach or its destructor, which keeps panes_ in order and paneIndex_ in step. A mouse press on a
 * bar draws an inverted strip, moves redraw it within clamped limits, and the release calls
 * ResizePane.
 */
#include "controls/SplitterWnd.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPaint.h"

#include <algorithm>
#include <limits>

namespace {

const bool Registered = (RegisterClasses({&TSplitterWnd::StaticClass(), &TPane::StaticClass()}), true);

// A pane that attaches with size 0 gets one of these, depending on the orientation.
constexpr uint16_t DefaultHorizontalPaneSize = 50;
constexpr uint16_t DefaultVerticalPaneSize = 75;

// Sizes are worked out in int32_t and stored as the Word they are.
uint16_t ToPaneSize(int64_t Value)
{
    // The value is clamped into 0..65535 so that a negative size becomes 0 instead of wrapping.
    return uint16_t(std::clamp<int64_t>(Value, 0, std::numeric_limits<uint16_t>::max()));
}

// An 8 x 8 checkerboard; monochrome bitmap rows are padded to 16 bits.
constexpr uint16_t CheckerRows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};

} // namespace

const TEnumType& OrientationType()
{
    static const TEnumType Type("TOrientation", {"swHorizontal", "swVertical"});
    return Type;
}

const TEnumType& BarStyleType()
{
    static const TEnumType Type("TBarStyle", {"sbCheckered", "sbSolid"});
    return Type;
}

// ---- TPane ----

const TMetaClass& TPane::StaticClass()
{
    // A PaneSize of 0 tells Attach to use the orientation's default size.
    static const TMetaClass Class = TClassBuilder<TPane>("TPane", &TScrollBox::StaticClass())
                                        .Component("SplitterWnd", &TPane::SplitterWnd, &TPane::SetSplitterWnd)
                                        .Integer("PaneSize", &TPane::PaneSize, &TPane::SetPaneSize)
                                        .Default(0)
                                        .Integer("MinPaneSize", &TPane::MinPaneSize, &TPane::SetMinPaneSize)
                                        .Default(0)
                                        .Boolean("EraseBkgnd", &TPane::EraseBkgnd, &TPane::SetEraseBkgnd)
                                        .Default(true)
                                        .Build();
    return Class;
}

TPane::~TPane()
{
    // Detaching makes the splitter drop this pane and lay out the rest again.
    if (splitter_)
        splitter_->Detach(this);
}

void TPane::SetSplitterWnd(TSplitterWnd* Value)
{
    if (splitter_ == Value)
        return;
    // Detach clears splitter_, so setting the value to null leaves the pane unattached.
    if (splitter_)
        splitter_->Detach(this);
    if (Value) {
        // The pane becomes a child of the splitter before Attach lays it out.
        SetParent(Value);
        Value->Attach(this);
    }
}

void TPane::SetPaneIndex(int32_t Value)
{
    if (splitter_)
        splitter_->MovePane(this, Value);
}

void TPane::SetPaneSize(uint16_t Value)
{
    // Without a splitter, the size is kept as it is and used when the pane attaches.
    if (splitter_)
        splitter_->ResizePane(this, Value);
    else
        paneSize_ = Value;
}

void TPane::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_MOVE:
        // While the pane or its splitter is loading, size and move messages are swallowed without
        // reaching TScrollBox.
        if (ComponentState().Contains(csLoading) || (splitter_ && splitter_->Loading()))
            return;
        break;
    case WM_ERASEBKGND:
        if (!eraseBkgnd_) {
            // A result of 0 reports that the background was not erased.
            Message.Result = 0;
            return;
        }
        break;
    default: break;
    }
    TScrollBox::WndProc(Message);
}

// ---- TSplitterWnd ----

const TMetaClass& TSplitterWnd::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TSplitterWnd>("TSplitterWnd", &TCustomPanel::StaticClass())
            .Enum("Orientation", OrientationType(), &TSplitterWnd::Orientation, &TSplitterWnd::SetOrientation)
            .Default(swVertical)
            .Integer("Thickness", &TSplitterWnd::Thickness, &TSplitterWnd::SetThickness)
            .Default(3)
            .Integer("CursorHorz", &TSplitterWnd::CursorHorz, &TSplitterWnd::SetCursorHorz)
            .Idents(CursorToIdent, IdentToCursor)
            .Default(DefaultCursorHorz)
            .Integer("CursorVert", &TSplitterWnd::CursorVert, &TSplitterWnd::SetCursorVert)
            .Idents(CursorToIdent, IdentToCursor)
            .Default(DefaultCursorVert)
            .Boolean("ProportionalResize", &TSplitterWnd::ProportionalResize, &TSplitterWnd::SetProportionalResize)
            .Default(true)
            .Boolean("AllowSizing", &TSplitterWnd::AllowSizing, &TSplitterWnd::SetAllowSizing)
            .Default(true)
            .Enum("BarStyle", BarStyleType(), &TSplitterWnd::BarStyle, &TSplitterWnd::SetBarStyle)
            .Default(sbCheckered)
            .Event("OnDrawDragRect", &TSplitterWnd::OnDrawDragRect)
            .Event("OnEraseDragRect", &TSplitterWnd::OnEraseDragRect)
            .Event("OnPaneResize", &TSplitterWnd::OnPaneResize)
            .Build();
    return Class;
}

TSplitterWnd::TSplitterWnd(TComponent* AOwner) : TCustomPanel(AOwner)
{
    SetBevelOuter(bvNone);
    // A new splitter starts at 400 x 200.
    StoreBounds(Left(), Top(), 400, 200);
    ApplyCursor();
}

TSplitterWnd::~TSplitterWnd()
{
    // The panes outlive this object's splitter part while the base classes
    // tear down their windows: they must not detach into it.
    for (TPane* Pane : panes_) {
        Pane->splitter_ = nullptr;
        Pane->paneIndex_ = -1;
    }
    panes_.clear();
}

void TSplitterWnd::SetOrientation(TOrientation Value)
{
    if (orientation_ == Value)
        return;
    // Sizes are rescaled from the old extent to the new one. For example, switching to
    // swHorizontal on a 400 x 200 splitter turns a 100-pixel pane into 50.
    const int32_t From = Value == swHorizontal ? Width() : Height();
    const int32_t To = Value == swHorizontal ? Height() : Width();
    orientation_ = Value;
    // A zero old extent would divide by zero, so the sizes are left unchanged.
    if (From != 0)
        for (TPane* Pane : panes_)
            Pane->paneSize_ = ToPaneSize(int64_t(double(Pane->paneSize_) / From * To));
    ApplyCursor();
    // FixUp puts any rounding drift into the last pane.
    FixUp();
    LayoutPanes();
}

void TSplitterWnd::SetThickness(uint8_t Value)
{
    // A thickness of 0 becomes 1.
    thickness_ = std::max<uint8_t>(Value, 1);
    LayoutPanes();
}

void TSplitterWnd::SetCursorHorz(TCursor Value)
{
    cursorHorz_ = Value;
    ApplyCursor();
}

void TSplitterWnd::SetCursorVert(TCursor Value)
{
    cursorVert_ = Value;
    ApplyCursor();
}

void TSplitterWnd::ApplyCursor()
{
    SetCursor(orientation_ == swHorizontal ? cursorHorz_ : cursorVert_);
}

void TSplitterWnd::UpdatePanes()
{
    // With proportional resizing, every pane is scaled to the new extent; otherwise only the last
    // pane takes up the difference.
    if (proportionalResize_)
        ResizeProportionally(true);
    else {
        FixUp();
        LayoutPanes();
    }
}

int32_t TSplitterWnd::MinimumSize(const TPane* Pane) const
{
    if (Pane->minPaneSize_ != 0)
        return Pane->minPaneSize_;
    // Without an explicit minimum, a pane needs twice the system scroll bar thickness across the
    // bar direction.
    return 2 * GetSystemMetrics(orientation_ == swHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
}

void TSplitterWnd::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // Owned panes are reported first, in layout order, and then the other children with the panes
    // left out, so each pane is reported once.
    for (TPane* Pane : panes_)
        if (Pane->Owner() == Root)
            Proc(Pane);
    TCustomPanel::GetChildren(
        [&](TComponent* Child) {
            if (std::find(panes_.begin(), panes_.end(), Child) == panes_.end())
                Proc(Child);
        },
        Root);
}

void TSplitterWnd::CreateWnd()
{
    TCustomPanel::CreateWnd();
    SetCaption("");
}

void TSplitterWnd::Loaded()
{
    TCustomPanel::Loaded();
    // The layout is redone after loading because Resize and Attach skip that work while the
    // splitter loads.
    LayoutPanes();
}

void TSplitterWnd::Resize()
{
    // With a zero size or while loading, neither the base Resize nor the pane update runs.
    if (Width() == 0 || Height() == 0 || Loading())
        return;
    TCustomPanel::Resize();
    UpdatePanes();
}

void TSplitterWnd::Attach(TPane* Pane)
{
    Pane->splitter_ = this;
    if (Pane->paneSize_ == 0)
        Pane->paneSize_ = orientation_ == swHorizontal ? DefaultHorizontalPaneSize : DefaultVerticalPaneSize;
    panes_.push_back(Pane);
    Pane->paneIndex_ = PaneCount() - 1;
    if (!Loading())
        ResizeProportionally(false);
}

void TSplitterWnd::Detach(TPane* Pane)
{
    Pane->splitter_ = nullptr;
    Pane->paneIndex_ = -1;
    std::erase(panes_, Pane);
    // Indexes are renumbered before the sizes are reworked.
    Renumber();
    UpdatePanes();
}

void TSplitterWnd::MovePane(TPane* Pane, int32_t Index)
{
    std::erase(panes_, Pane);
    // The pane is removed before the clamp, so the index is clamped against the other panes: with
    // 3 panes, an index of 10 becomes 2, which is the end.
    const auto Position = std::clamp<int32_t>(Index, 0, PaneCount());
    panes_.insert(panes_.begin() + Position, Pane);
    Renumber();
    LayoutPanes();
}

void TSplitterWnd::Renumber()
{
    for (int32_t I = 0; I < PaneCount(); ++I)
        panes_[size_t(I)]->paneIndex_ = I;
}

void TSplitterWnd::ResizePane(TPane* Pane, int32_t Value)
{
    const int32_t Index = Pane->paneIndex_;
    // A single pane always takes the whole extent, whatever Value asks for.
    if (PaneCount() == 1)
        Pane->paneSize_ = ToPaneSize(Extent());
    else if (Index < PaneCount() - 1) {
        TPane* Next = panes_[size_t(Index + 1)];
        const int32_t Together = Pane->paneSize_ + Next->paneSize_;
        // The pane may grow only as far as leaves the next pane its minimum. For example, sizes of
        // 100 and 100, a Thickness of 3 and a next minimum of 20 give a Max of 177, so a request
        // of 190 becomes 177.
        const int32_t Max = Together - thickness_ - MinimumSize(Next);
        if (Value > Max)
            Value = std::max(Max, 0);
        // The pane's own minimum is applied last, so it wins if it conflicts with Max.
        Value = std::max(Value, MinimumSize(Pane));
        Pane->paneSize_ = ToPaneSize(Value);
        // The next pane gets what remains of the pair after this pane and one Thickness; FixUp
        // then brings the total back to Extent.
        Next->paneSize_ = ToPaneSize(Together - Pane->paneSize_ - thickness_);
    }
    FixUp();
    LayoutPanes();
}

int32_t TSplitterWnd::Extent() const
{
    return orientation_ == swHorizontal ? Height() : Width();
}

int32_t TSplitterWnd::SizesUpTo(int32_t Last) const
{
    int32_t Sum = 0;
    // The sum covers panes 0 to Last inclusive, which is also where the bar after pane Last lies:
    // sizes 100 and 200 put bar 0 at 100.
    for (int32_t I = 0; I <= Last && I < PaneCount(); ++I)
        Sum += panes_[size_t(I)]->paneSize_;
    return Sum;
}

void TSplitterWnd::ResizeProportionally(bool IncludeLast)
{
    const int32_t Included = IncludeLast ? PaneCount() : PaneCount() - 1;
    const int32_t Space = IncludeLast || panes_.empty() ? Extent() : Extent() - panes_.back()->paneSize_;
    const int64_t Sum = SizesUpTo(Included - 1);
    // A zero sum leaves every size as it is.
    if (Sum != 0)
        for (int32_t I = 0; I < Included; ++I) {
            TPane* Pane = panes_[size_t(I)];
            // The product is taken in 64 bits. For example, an extent of 600 with sizes 100 and
            // 200 and IncludeLast gives 200 and 400.
            Pane->paneSize_ = ToPaneSize(int64_t(Pane->paneSize_) * std::max(Space, 0) / Sum);
        }
    FixUp();
    LayoutPanes();
}

void TSplitterWnd::FixUp()
{
    if (panes_.empty())
        return;
    // The last pane takes the difference between Extent and the total: an extent of 500 with sizes
    // 100, 200 and 150 makes the last one 200.
    int32_t Last = panes_.back()->paneSize_ + Extent() - SizesUpTo(PaneCount() - 1);
    panes_.back()->paneSize_ = ToPaneSize(Last);
    // A last pane driven below zero takes the rest from the panes before it.
    for (auto Pane = panes_.rbegin() + 1; Last < 0 && Pane != panes_.rend(); ++Pane) {
        // For example, a Last of -30 with a 20-pixel pane before it sets that pane to 0 and leaves
        // -10 to take from the pane before that.
        const int32_t Taken = std::min<int32_t>((*Pane)->paneSize_, -Last);
        (*Pane)->paneSize_ = ToPaneSize((*Pane)->paneSize_ - Taken);
        Last += Taken;
    }
}

void TSplitterWnd::LayoutPanes()
{
    if (panes_.size() == 1) {
        // A single pane fills the whole client area with no bar. With no panes, the loop below
        // does nothing.
        panes_.front()->SetBounds(0, 0, Width(), Height());
        return;
    }
    const int32_t Half = thickness_ / 2;
    const int32_t Rest = thickness_ - Half;
    int32_t Start = 0;
    for (TPane* Pane : panes_) {
        // The first pane gives up the lower half of a bar and the last pane the rest; middle panes
        // give up a full Thickness. With a Thickness of 3, Half is 1 and Rest is 2.
        const int32_t Share = Pane == panes_.front() ? Half : Pane == panes_.back() ? Rest : thickness_;
        const int32_t Length = Pane->paneSize_ - Share;
        // A negative length is placed as 0, but Start still advances by the unclamped value.
        PlacePane(Pane, Start, std::max(Length, 0));
        Start += Length + thickness_;
    }
}

void TSplitterWnd::PlacePane(TPane* Pane, int32_t Start, int32_t Length)
{
    if (orientation_ == swHorizontal)
        Pane->SetBounds(0, Start, Width(), Length);
    else
        Pane->SetBounds(Start, 0, Length, Height());
}

RECT TSplitterWnd::StripAt(int32_t Position) const
{
    const int32_t From = Position - thickness_ / 2;
    // With a Thickness of 3 at position 100, the strip covers 99 up to 103, with 103 excluded.
    const int32_t To = Position + (thickness_ - thickness_ / 2) + 1;
    if (orientation_ == swHorizontal)
        return {0, From, Width(), To};
    return {From, 0, To, Height()};
}

int32_t TSplitterWnd::BarAt(int32_t X, int32_t Y) const
{
    int32_t Hit = -1;
    const POINT Point{X, Y};
    // Bar K lies after pane K. When strips overlap, the last one hit wins.
    for (int32_t K = 0; K + 1 < PaneCount(); ++K) {
        const RECT Strip = StripAt(SizesUpTo(K));
        if (PtInRect(&Strip, Point))
            Hit = K;
    }
    return Hit;
}

int32_t TSplitterWnd::ClampDrag(int32_t Position) const
{
    const int32_t Lower = MinimumSize(panes_[size_t(dragBar_)]) + (dragBar_ > 0 ? SizesUpTo(dragBar_ - 1) : 0);
    const int32_t Upper = SizesUpTo(dragBar_ + 1) - MinimumSize(panes_[size_t(dragBar_ + 1)]);
    // Both panes next to the bar keep their minimums. With sizes 100 and 100 and minimums of 20,
    // bar 0 moves only within 20..180.
    return std::max(Lower, std::min(Position, Upper));
}

void TSplitterWnd::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    // With sizing off, no drag starts.
    if (!allowSizing_)
        return;
    dragBar_ = BarAt(X, Y);
    if (dragBar_ < 0)
        return;
    dragPosition_ = Along(X, Y);
    // The press point is used as it is; clamping starts with the first move.
    DrawDragRect(dragPosition_);
}

void TSplitterWnd::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomPanel::MouseMove(Shift, X, Y);
    if (dragBar_ < 0)
        return;
    const int32_t Position = ClampDrag(Along(X, Y));
    // Inverting the same strip twice restores it, so the old strip is erased and the new one drawn
    // only when the position changes.
    if (Position != dragPosition_) {
        EraseDragRect(dragPosition_);
        DrawDragRect(Position);
    }
    dragPosition_ = Position;
}

void TSplitterWnd::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (dragBar_ >= 0) {
        // The strip is erased before the resize so that no inverted pixels remain over the new
        // layout.
        EraseDragRect(dragPosition_);
        TPane* Pane = panes_[size_t(dragBar_)];
        // The drag distance is added to the pane: a bar at 100 released at 130 grows the pane by
        // 30.
        ResizePane(Pane, Pane->paneSize_ + dragPosition_ - SizesUpTo(dragBar_));
        if (OnPaneResize)
            OnPaneResize(this);
        // With dragBar_ back at -1, MouseMove ignores the mouse until the next press.
        dragBar_ = -1;
    }
    TCustomPanel::MouseUp(Button, Shift, X, Y);
}

void TSplitterWnd::DrawDragRect(int32_t Position)
{
    ShowDragRect(OnDrawDragRect, Position);
}

void TSplitterWnd::EraseDragRect(int32_t Position)
{
    ShowDragRect(OnEraseDragRect, Position);
}

void TSplitterWnd::ShowDragRect(const TDragRectEvent& Handler, int32_t Position)
{
    const RECT Strip = StripAt(Position);
    bool Draw = true;
    if (Handler)
        Handler(this, TRect(Strip), Draw);
    if (Draw)
        InvertStrip(Strip);
}

void TSplitterWnd::InvertStrip(const RECT& Strip)
{
    const HWND Window = Handle();
    const HDC DC = GetDCEx(Window, 0, DCX_CACHE | DCX_PARENTCLIP);
    if (barStyle_ == sbSolid)
        InvertRect(DC, &Strip);
    else {
        // The bitmap is turned into an 8 x 8 pattern brush for the checkered bar.
        const HBITMAP Pattern = CreateBitmap(8, 8, 1, 1, CheckerRows);
        const HBRUSH Brush = CreatePatternBrush(Pattern);
        const HGDIOBJ Old = SelectObject(DC, Brush);
        // PATINVERT XORs the pattern onto the strip, so a second call at the same place restores
        // it.
        PatBlt(DC, Strip.left, Strip.top, Strip.right - Strip.left, Strip.bottom - Strip.top, PATINVERT);
        // The old brush is selected back in before the new brush is deleted, because a GDI object
        // should not be deleted while it is selected into a DC.
        SelectObject(DC, Old);
        DeleteObject(Brush);
        DeleteObject(Pattern);
    }
    // The cached DC goes back to the system once the strip is drawn.
    ReleaseDC(Window, DC);
}
