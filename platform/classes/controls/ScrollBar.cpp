/*
 * Computes where a scroll bar's arrows, track and thumb lie and paints them. A tracker turns
 * presses, drags and timer ticks into scroll codes, building a fresh geometry through a callback
 * on each step. TScrollBar builds that geometry from its client rectangle and applies the codes to
 * its own Min..Max position. TWindowScrollBars places the bars in a window's non-client frame and
 * forwards the codes to the control as WM_HSCROLL or WM_VSCROLL. TRowScroller sits on the frame's
 * vertical bar, keeping a top row in range and showing it as a range whose page is the rows that
 * fit.
 */
#include "platform/classes/controls/ScrollBar.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

// The shortest thumb drawn for a paged range, in pixels.
constexpr int32_t MinThumb = 8;
// Milliseconds before a held arrow or track first repeats, then between the repeats that follow.
constexpr UINT FirstRepeatDelay = 200;
constexpr UINT RepeatDelay = 50;

// The number of positions in Min..Max inclusive, e.g. 0..100 gives 101; zero or less when Max is
// below Min.
int32_t RangeSpan(const detail::TScrollRange& R)
{
    return R.Max - R.Min + 1;
}

// The track in the checkered face and highlight colours of Windows 95, or
// dark where it is pressed.
void FillTrack(HDC DC, const RECT& R, bool Pressed)
{
    if (Pressed) {
        FillRect(DC, &R, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    // The pattern bitmap and its brush are made on each call and deleted before returning, and the
    // DC's text and background colours are restored after the fill.
    static const WORD Checkers[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    const HBITMAP Pattern = CreateBitmap(8, 8, 1, 1, Checkers);
    const HBRUSH Brush = CreatePatternBrush(Pattern);
    const COLORREF OldText = SetTextColor(DC, GetSysColor(COLOR_3DFACE));
    const COLORREF OldBack = SetBkColor(DC, GetSysColor(COLOR_3DHILIGHT));
    FillRect(DC, &R, Brush);
    SetTextColor(DC, OldText);
    SetBkColor(DC, OldBack);
    DeleteObject(Brush);
    DeleteObject(Pattern);
}

// The comma operator lets the registration call initialise a namespace-scope bool, so TScrollBar
// is registered during static initialisation.
const bool Registered = (RegisterClasses({&TScrollBar::StaticClass()}), true);

} // namespace

const TEnumType& ScrollBarKindType()
{
    static const TEnumType Type("TScrollBarKind", {"sbHorizontal", "sbVertical"});
    return Type;
}

namespace detail {

// Each arrow is as long as the bar is thick, and both shrink to half the length when the bar is
// too short for two. Example: a vertical bar 16 wide and 200 long, range 0..99, page 10: arrows
// 16, track 16..184 (168 px), thumb 168*10/100 = 16 px, Steps 90, and Position 45 puts the thumb
// at 16 + 152*45/90 = 92.
TScrollGeometry::TScrollGeometry(const RECT& Bounds, bool Vertical, const TScrollRange& Range)
    : bounds_(Bounds), vertical_(Vertical), range_(Range)
{
    const int32_t Start = vertical_ ? Bounds.top : Bounds.left;
    const int32_t Length = vertical_ ? Bounds.bottom - Bounds.top : Bounds.right - Bounds.left;
    const int32_t Thickness = vertical_ ? Bounds.right - Bounds.left : Bounds.bottom - Bounds.top;
    arrow_ = std::min(Thickness, Length / 2);
    trackStart_ = Start + arrow_;
    trackEnd_ = Start + Length - arrow_;
    const int32_t Track = trackEnd_ - trackStart_;
    // With an empty range, or one page covering it all, thumbLength_ stays 0 and HasThumb is
    // false.
    if (RangeSpan(range_) <= 0 || (range_.Page > 0 && range_.Page >= RangeSpan(range_)))
        return;
    // Without a page the thumb is square, as long as the bar is thick.
    int32_t Thumb = Thickness;
    if (range_.Page > 0)
        Thumb = std::max(MinThumb, int32_t(int64_t(Track) * range_.Page / RangeSpan(range_)));
    // A track shorter than the thumb shows no thumb at all.
    if (Thumb > Track)
        return;
    thumbLength_ = Thumb;
    // A page of 0 counts as 1, so an unpaged 0..100 range has 100 steps and Position 100 puts the
    // thumb against the track's end.
    const int32_t Steps = RangeSpan(range_) - std::max(range_.Page, 1);
    // An out-of-range position is clamped, so the thumb is still drawn inside the track.
    const int32_t Offset = std::clamp(range_.Position - range_.Min, 0, Steps);
    thumbStart_ = trackStart_ + (Steps > 0 ? int32_t(int64_t(Track - Thumb) * Offset / Steps) : 0);
}

RECT TScrollGeometry::Span(int32_t From, int32_t To) const
{
    if (vertical_)
        return {bounds_.left, From, bounds_.right, To};
    return {From, bounds_.top, To, bounds_.bottom};
}

// Without a thumb, PageUp spans the whole track and PageDown is empty, since both meet at
// trackEnd_.
RECT TScrollGeometry::PartRect(TScrollPart Part) const
{
    const int32_t Thumb = HasThumb() ? thumbStart_ : trackEnd_;
    const int32_t ThumbEnd = HasThumb() ? thumbStart_ + thumbLength_ : trackEnd_;
    switch (Part) {
    case TScrollPart::LineUp: return Span(trackStart_ - arrow_, trackStart_);
    case TScrollPart::PageUp: return Span(trackStart_, Thumb);
    case TScrollPart::Thumb: return HasThumb() ? Span(thumbStart_, ThumbEnd) : RECT{};
    case TScrollPart::PageDown: return Span(ThumbEnd, trackEnd_);
    case TScrollPart::LineDown: return Span(trackEnd_, trackEnd_ + arrow_);
    case TScrollPart::None: break;
    }
    return {};
}

TScrollPart TScrollGeometry::PartAt(POINT P) const
{
    // The rectangles are half-open (PtInRect excludes the right and bottom edges), so a point on a
    // shared edge belongs to the later part, e.g. Along = thumbStart_ hits the thumb, not PageUp.
    for (TScrollPart Part :
         {TScrollPart::LineUp, TScrollPart::Thumb, TScrollPart::PageUp, TScrollPart::PageDown, TScrollPart::LineDown}) {
        const RECT R = PartRect(Part);
        if (PtInRect(&R, P))
            return Part;
    }
    return TScrollPart::None;
}

// Inverts the constructor's mapping, rounding to the nearest position. With the example above
// (Room 152, Steps 90), a leading edge at 92 gives Moved 76 and (76*90 + 76)/152 = 45.
int32_t TScrollGeometry::PositionForThumb(int32_t Offset) const
{
    const int32_t Room = trackEnd_ - trackStart_ - thumbLength_;
    const int32_t Steps = RangeSpan(range_) - std::max(range_.Page, 1);
    // With no room to move, or no more than a page of range, every offset gives Min.
    if (Room <= 0 || Steps <= 0)
        return range_.Min;
    const int32_t Moved = std::clamp(Offset - trackStart_, 0, Room);
    return range_.Min + int32_t((int64_t(Moved) * Steps + Room / 2) / Room);
}

void PaintScrollBar(HDC DC, const TScrollGeometry& Geometry, TScrollPart Pressed, bool Enabled)
{
    const bool Vertical = Geometry.Vertical();
    // The arrows are drawn inactive both when the control is disabled and when the range has no
    // thumb.
    const UINT Inactive = Enabled && Geometry.HasThumb() ? 0 : DFCS_INACTIVE;
    auto Arrow = [&](TScrollPart Part, UINT Kind) {
        RECT R = Geometry.PartRect(Part);
        DrawFrameControl(DC, &R, DFC_SCROLL, Kind | Inactive | (Pressed == Part ? DFCS_PUSHED | DFCS_FLAT : 0));
    };
    Arrow(TScrollPart::LineUp, Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    Arrow(TScrollPart::LineDown, Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
    for (TScrollPart Part : {TScrollPart::PageUp, TScrollPart::PageDown}) {
        const RECT R = Geometry.PartRect(Part);
        FillTrack(DC, R, Pressed == Part);
    }
    if (Enabled && Geometry.HasThumb()) {
        RECT Thumb = Geometry.PartRect(TScrollPart::Thumb);
        DrawEdge(DC, &Thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// A press outside every part leaves part_ at None, so the tracker is not tracking and no timer
// starts.
void TScrollTracker::Press(HWND Window, POINT P)
{
    const TScrollGeometry Geometry = geometry_();
    part_ = Geometry.PartAt(P);
    if (part_ == TScrollPart::None)
        return;
    window_ = Window;
    over_ = true;
    last_ = P;
    if (part_ == TScrollPart::Thumb) {
        // grip_ keeps the press's offset inside the thumb, so a drag moves the thumb's edge as far
        // as the mouse moves, without a jump.
        grip_ = Geometry.Along(P) - Geometry.ThumbStart();
        return;
    }
    // An arrow or track press scrolls once straight away, and the timer then takes over after
    // FirstRepeatDelay.
    Repeat();
    SetTimer(window_, TimerId, FirstRepeatDelay, nullptr);
}

void TScrollTracker::Repeat()
{
    // Indexed by the TScrollPart value (None 0 through LineDown 5), so each part's code sits at
    // its enumerator's index.
    static constexpr WORD Codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    // The track pages only while the thumb has not reached the mouse.
    const TScrollPart Under = geometry_().PartAt(last_);
    // over_ also decides Pressed, so a part shows released while the mouse is off it, and the
    // timer keeps ticking until the button is let go.
    over_ = Under == part_;
    if (over_)
        scroll_(Codes[int(part_)], 0);
}

// Only a thumb drag scrolls on a move; for arrows and track the point is only stored for the next
// Repeat to test.
void TScrollTracker::Move(POINT P)
{
    last_ = P;
    if (part_ != TScrollPart::Thumb)
        return;
    const TScrollGeometry Geometry = geometry_();
    // Each move sends SB_THUMBTRACK with the position for a leading edge grip_ pixels behind the
    // mouse.
    scroll_(SB_THUMBTRACK, Geometry.PositionForThumb(Geometry.Along(P) - grip_));
}

void TScrollTracker::Release(POINT P)
{
    if (!Tracking())
        return;
    last_ = P;
    if (part_ == TScrollPart::Thumb) {
        const TScrollGeometry Geometry = geometry_();
        scroll_(SB_THUMBPOSITION, Geometry.PositionForThumb(Geometry.Along(last_) - grip_));
    } else {
        // Only arrow and track presses started the timer.
        KillTimer(window_, TimerId);
    }
    part_ = TScrollPart::None;
    over_ = false;
    // Every tracked press ends with SB_ENDSCROLL, which comes after SB_THUMBPOSITION for the
    // thumb.
    scroll_(SB_ENDSCROLL, 0);
}

bool TScrollTracker::Timer(UINT Id)
{
    if (Id != TimerId || !Tracking())
        return false;
    // Setting the timer again turns the first 200 ms delay into 50 ms ticks for every repeat that
    // follows.
    SetTimer(window_, TimerId, RepeatDelay, nullptr);
    Repeat();
    return true;
}

// The tracker's geometry is built from the bar chosen by trackingVertical_, so Handle sets that
// field before calling Press.
TWindowScrollBars::TWindowScrollBars(TWinControl& Control)
    : control_(Control),
      tracker_(
          [this] { return TScrollGeometry(BarRect(trackingVertical_), trackingVertical_, ranges_[trackingVertical_]); },
          [this](WORD Code, int32_t Position) { Scroll(Code, Position); })
{
}

void TWindowScrollBars::SetRange(bool Vertical, const TScrollRange& Range)
{
    TScrollRange& Own = ranges_[Vertical];
    // Setting the same four values again stores nothing and causes no repaint.
    if (Own.Min == Range.Min && Own.Max == Range.Max && Own.Page == Range.Page && Own.Position == Range.Position)
        return;
    Own = Range;
    // A hidden bar needs no repaint for a new range.
    if (Shown(Vertical))
        control_.Invalidate();
}

bool TWindowScrollBars::Shown(bool Vertical) const
{
    auto& Control = const_cast<TWinControl&>(control_);
    if (!Control.HandleAllocated())
        return false;
    // Reads the live window style, so before the handle exists both bars count as hidden.
    return GetWindowLongA(Control.Handle(), GWL_STYLE) & LONG(Vertical ? WS_VSCROLL : WS_HSCROLL);
}

void SetFrameStyle(TWinControl& Control, int32_t Index, DWORD Bit, bool On)
{
    if (!Control.HandleAllocated())
        return;
    const HWND Window = Control.Handle();
    const DWORD Style = DWORD(GetWindowLongA(Window, Index));
    // An unchanged bit returns early, without laying the frame out again.
    if (bool(Style & Bit) == On)
        return;
    SetWindowLongA(Window, Index, LONG(On ? Style | Bit : Style & ~Bit));
    // SWP_FRAMECHANGED makes the window compute its non-client area again, so the client area
    // gives up or regains the bar's room.
    SetWindowPos(Window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Control.Invalidate();
}

void TWindowScrollBars::Show(bool Vertical, bool Value)
{
    SetFrameStyle(control_, GWL_STYLE, Vertical ? WS_VSCROLL : WS_HSCROLL, Value);
}

// Finds the client area's offset inside the window rectangle and puts the bar just past its right
// or bottom edge, one system scroll-bar size thick. Example: window at screen (100,100), client
// origin (102,102), client 200x150, SM_CXVSCROLL 16: the vertical bar spans x 202..218 and y
// 2..152.
RECT TWindowScrollBars::BarRect(bool Vertical) const
{
    if (!Shown(Vertical))
        return {};
    const HWND Window = const_cast<TWinControl&>(control_).Handle();
    RECT Outer, Client;
    GetWindowRect(Window, &Outer);
    GetClientRect(Window, &Client);
    POINT Origin{0, 0};
    MapWindowPoints(Window, 0, &Origin, 1);
    OffsetRect(&Client, Origin.x - Outer.left, Origin.y - Outer.top);
    if (Vertical)
        return {Client.right, Client.top, Client.right + GetSystemMetrics(SM_CXVSCROLL), Client.bottom};
    return {Client.left, Client.bottom, Client.right, Client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void TWindowScrollBars::Paint()
{
    const HWND Window = control_.Handle();
    // The window DC is used because the bars lie outside the client area.
    const HDC DC = GetWindowDC(Window);
    for (bool Vertical : {false, true}) {
        if (!Shown(Vertical))
            continue;
        const TScrollGeometry Geometry(BarRect(Vertical), Vertical, ranges_[Vertical]);
        // Only the bar being tracked shows a pressed part.
        PaintScrollBar(DC, Geometry, trackingVertical_ == Vertical ? tracker_.Pressed() : TScrollPart::None,
                       control_.Enabled());
    }
    // With both bars shown, the square where they meet, below the vertical bar and right of the
    // horizontal one, is filled with the face colour.
    if (Shown(false) && Shown(true)) {
        const RECT H = BarRect(false), V = BarRect(true);
        const RECT Corner{V.left, H.top, V.right, H.bottom};
        FillRect(DC, &Corner, GetSysColorBrush(COLOR_3DFACE));
    }
    ReleaseDC(Window, DC);
}

void TWindowScrollBars::Scroll(WORD Code, int32_t Position)
{
    // The position travels in the high word, so only its low 16 bits reach the control.
    control_.Perform(trackingVertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(Code, WORD(Position)), 0);
    control_.Invalidate();
}

// Non-client messages carry screen points, which are made relative to the window rectangle's top
// left. The moves and the release come as client messages during capture, and InWindow maps them
// into the same frame.
bool TWindowScrollBars::Handle(TMessage& Message)
{
    const POINT Client = MousePoint(Message.LParam);
    auto InWindow = [&](POINT P) {
        RECT Outer;
        GetWindowRect(control_.Handle(), &Outer);
        MapWindowPoints(control_.Handle(), 0, &P, 1);
        return POINT{P.x - Outer.left, P.y - Outer.top};
    };
    switch (Message.Msg) {
    case WM_NCPAINT:
        // The default frame is drawn first, and the bars are painted over it.
        control_.DefaultHandler(Message);
        Paint();
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        // Presses elsewhere in the frame, such as on the border, go on to the default handling.
        if (Message.WParam != WPARAM(HTVSCROLL) && Message.WParam != WPARAM(HTHSCROLL))
            return false;
        trackingVertical_ = Message.WParam == WPARAM(HTVSCROLL);
        RECT Outer;
        GetWindowRect(control_.Handle(), &Outer);
        const POINT Screen = MousePoint(Message.LParam);
        // The capture makes the following moves and the release arrive as the client messages
        // handled below.
        SetCapture(control_.Handle());
        tracker_.Press(control_.Handle(), POINT{Screen.x - Outer.left, Screen.y - Outer.top});
        control_.Invalidate();
        return true;
    }
    case WM_MOUSEMOVE:
        if (!tracker_.Tracking())
            return false;
        tracker_.Move(InWindow(Client));
        return true;
    case WM_LBUTTONUP:
        if (!tracker_.Tracking())
            return false;
        tracker_.Release(InWindow(Client));
        ReleaseCapture();
        control_.Invalidate();
        return true;
    // WM_TIMER is claimed only for the tracker's id while tracking.
    case WM_TIMER: return tracker_.Timer(UINT(Message.WParam));
    }
    return false;
}

// Fewer than zero rows count as none, and fewer than one fitting row as one. Example: 30 rows with
// 10 fitting gives LastTop 20, so a top of 25 is pulled back to 20.
void TRowScroller::SetRows(int32_t Rows, int32_t Fitting)
{
    rows_ = std::max(0, Rows);
    fitting_ = std::max(1, Fitting);
    top_ = std::clamp(top_, 0, LastTop());
    UpdateBar();
}

bool TRowScroller::SetTop(int32_t Value)
{
    const int32_t Old = top_;
    top_ = std::clamp(Value, 0, LastTop());
    UpdateBar();
    return top_ != Old;
}

// Example: top 5 with 10 fitting shows rows 5..14. Row 20 sets the top to 11, making it the last
// row shown, and Row 3 sets the top to 3.
bool TRowScroller::MakeVisible(int32_t Row)
{
    if (Row < top_)
        return SetTop(Row);
    if (Row >= top_ + fitting_)
        return SetTop(Row - fitting_ + 1);
    return false;
}

// Track is used only for the two thumb codes; SB_ENDSCROLL and any other code leave the top
// unchanged.
bool TRowScroller::Scroll(WORD Code, int32_t Track)
{
    switch (Code) {
    case SB_LINEUP: return SetTop(top_ - 1);
    case SB_LINEDOWN: return SetTop(top_ + 1);
    case SB_PAGEUP: return SetTop(top_ - fitting_);
    case SB_PAGEDOWN: return SetTop(top_ + fitting_);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return SetTop(Track);
    case SB_TOP: return SetTop(0);
    case SB_BOTTOM: return SetTop(LastTop());
    default: return false;
    }
}

// The bar shows only while there are more rows than fit. Its range covers the row indexes with the
// fitting rows as the page, so the thumb's length is the visible share.
void TRowScroller::UpdateBar()
{
    bars_.Show(true, rows_ > fitting_);
    bars_.SetRange(true, {0, std::max(0, rows_ - 1), fitting_, top_});
}

} // namespace detail

// The published defaults match the member initialisers and the constructor's SetTabStop(true).
const TMetaClass& TScrollBar::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TScrollBar>("TScrollBar", &TCustomControl::StaticClass())
                                        .Enum("Kind", ScrollBarKindType(), &TScrollBar::Kind, &TScrollBar::SetKind)
                                        .Default(sbHorizontal)
                                        .Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax)
                                        .Default(100)
                                        .Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin)
                                        .Default(0)
                                        .Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition)
                                        .Default(0)
                                        .Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange)
                                        .Default(1)
                                        .Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange)
                                        .Default(1)
                                        .Boolean("TabStop", &TScrollBar::TabStop, &TScrollBar::SetTabStop)
                                        .Default(true)
                                        .Event("OnChange", &TScrollBar::OnChange)
                                        .Event("OnScroll", &TScrollBar::OnScroll)
                                        .Build();
    return Class;
}

TScrollBar::TScrollBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      tracker_([this] { return Geometry(); }, [this](WORD Code, int32_t Position) { DoScroll(Code, Position); })
{
    SetTabStop(true);
    SetColor(clBtnFace);
    // The default size is a horizontal bar 121 pixels wide and as tall as the system's horizontal
    // scroll bar.
    StoreBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (Value == kind_)
        return;
    kind_ = Value;
    // Changing the kind swaps width and height, except while the component is loading.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax)
{
    // Min above Max throws before anything is changed.
    if (AMax < AMin)
        throw EInvalidOperation("Scroll bar property out of range");
    // The position is clamped, not rejected, e.g. SetParams(150, 0, 100) stores 100.
    const int32_t Clamped = std::clamp(APosition, AMin, AMax);
    if (AMin == range_.Min && AMax == range_.Max && Clamped == range_.Position)
        return;
    const bool Moved = Clamped != range_.Position;
    range_.Min = AMin;
    range_.Max = AMax;
    range_.Position = Clamped;
    Invalidate();
    // OnChange fires only when the position moved, not for a change of Min or Max alone.
    if (Moved)
        Change();
}

detail::TScrollGeometry TScrollBar::Geometry() const
{
    return {ClientRect(), kind_ == sbVertical, range_};
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int32_t& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

// TScrollCode follows the SB_ order (scLineUp 0 through scEndScroll 8), so the cast gives each
// code its event value. The target is clamped before OnScroll sees it, and SetPosition then
// applies whatever OnScroll left, through SetParams' clamp.
void TScrollBar::DoScroll(WORD Code, int32_t TrackPosition)
{
    // Codes without a case, such as SB_ENDSCROLL, keep the current position as the target.
    int32_t Target = range_.Position;
    switch (Code) {
    case SB_LINEUP: Target -= smallChange_; break;
    case SB_LINEDOWN: Target += smallChange_; break;
    case SB_PAGEUP: Target -= largeChange_; break;
    case SB_PAGEDOWN: Target += largeChange_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Target = TrackPosition; break;
    case SB_TOP: Target = range_.Min; break;
    case SB_BOTTOM: Target = range_.Max; break;
    }
    Target = std::clamp(Target, range_.Min, range_.Max);
    Scroll(TScrollCode(Code), Target);
    SetPosition(Target);
}

void TScrollBar::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool Vertical = kind_ == sbVertical;
    // SB_ENDSCROLL also marks keys without a scroll code, e.g. Up on a horizontal bar, which then
    // return without scrolling.
    WORD Code = SB_ENDSCROLL;
    switch (Key) {
    case VK_UP: Code = Vertical ? SB_LINEUP : Code; break;
    case VK_LEFT: Code = Vertical ? Code : SB_LINEUP; break;
    case VK_DOWN: Code = Vertical ? SB_LINEDOWN : Code; break;
    case VK_RIGHT: Code = Vertical ? Code : SB_LINEDOWN; break;
    case VK_PRIOR: Code = SB_PAGEUP; break;
    case VK_NEXT: Code = SB_PAGEDOWN; break;
    case VK_HOME: Code = SB_TOP; break;
    case VK_END: Code = SB_BOTTOM; break;
    }
    if (Code == SB_ENDSCROLL)
        return;
    DoScroll(Code, range_.Position);
    // A key ends with SB_ENDSCROLL just as a mouse press does.
    DoScroll(SB_ENDSCROLL, range_.Position);
}

void TScrollBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // Tells dialog navigation to pass the arrow keys to the bar instead of moving the focus.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_TIMER:
        // A repeat may have moved the position, so the bar is repainted.
        if (tracker_.Timer(UINT(Message.WParam))) {
            Invalidate();
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A click first focuses a tab-stop bar, then captures the mouse so the drag and release
        // come here even off the bar.
        if (CanFocus() && TabStop() && !Focused())
            SetFocus();
        SetCapture(Handle());
        tracker_.Press(Handle(), MousePoint(Message.LParam));
        Invalidate();
        break;
    case WM_MOUSEMOVE:
        if (tracker_.Tracking())
            tracker_.Move(MousePoint(Message.LParam));
        break;
    case WM_LBUTTONUP:
        if (tracker_.Tracking()) {
            tracker_.Release(MousePoint(Message.LParam));
            ReleaseCapture();
            Invalidate();
        }
        break;
    }
    // Every message still reaches the base handler, the mouse ones included.
    TCustomControl::WndProc(Message);
}

void TScrollBar::Paint()
{
    // The tracker's pressed part is passed, so a held arrow or track part shows pushed only while
    // the mouse is over it.
    detail::PaintScrollBar(Canvas()->Handle(), Geometry(), tracker_.Pressed(), Enabled());
}
