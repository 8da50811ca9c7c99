// Scroll bars in the Windows 95 look: the TScrollBar control, and the scroll
// bars of a window's frame (WS_HSCROLL / WS_VSCROLL) that memos, list boxes
// and scroll boxes show. Both share the geometry, the painting and the mouse
// tracking: arrows repeat while held (on the window's timer, so on the
// clock), the track pages, the thumb drags.
#pragma once

#include "platform/classes/controls/CustomControl.h"

#include <algorithm>
#include <functional>

// Scroll request codes (WM_HSCROLL / WM_VSCROLL's low word).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

const TEnumType& ScrollBarKindType();

namespace detail {

enum class TScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct TScrollRange {
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Page = 0; // 0: a square thumb
    int32_t Position = 0;
};

// Where the arrows, the track and the thumb of a scroll bar lie in its
// rectangle. Arrows are square unless the bar is too short for two; the thumb
// is square, or as long as the page is of the range, at least 8 pixels; there
// is no thumb when the track is too short or the range empty.
class TScrollGeometry {
public:
    TScrollGeometry(const RECT& Bounds, bool Vertical, const TScrollRange& Range);
    RECT PartRect(TScrollPart Part) const;
    TScrollPart PartAt(POINT P) const;
    bool HasThumb() const { return thumbLength_ > 0; }
    // The position the thumb shows when its leading edge is at Offset along
    // the bar (clamped to the range).
    int32_t PositionForThumb(int32_t Offset) const;
    // The coordinate along the bar.
    int32_t Along(POINT P) const { return vertical_ ? P.y : P.x; }
    int32_t ThumbStart() const { return thumbStart_; }
    bool Vertical() const { return vertical_; }

private:
    RECT Span(int32_t From, int32_t To) const;

    RECT bounds_;
    bool vertical_;
    TScrollRange range_;
    int32_t arrow_ = 0;
    int32_t trackStart_ = 0;
    int32_t trackEnd_ = 0;
    int32_t thumbStart_ = 0;
    int32_t thumbLength_ = 0;
};

// Draws the bar: arrow buttons (flat while pressed, grey when disabled), the
// checkered track (dark where pressed) and the raised thumb.
void PaintScrollBar(HDC DC, const TScrollGeometry& Geometry, TScrollPart Pressed, bool Enabled);

// Follows the mouse from a press on a scroll bar to its release, sending
// scroll codes: arrows and the track repeat while held (first after 200 ms,
// then every 50 ms) as long as the mouse stays on the pressed part; the thumb
// sends SB_THUMBTRACK while dragged and SB_THUMBPOSITION when let go; every
// press ends with SB_ENDSCROLL.
class TScrollTracker {
public:
    using TGeometry = std::function<TScrollGeometry()>;
    using TScroll = std::function<void(WORD Code, int32_t Position)>;

    TScrollTracker(TGeometry Geometry, TScroll Scroll) : geometry_(std::move(Geometry)), scroll_(std::move(Scroll)) {}

    bool Tracking() const { return part_ != TScrollPart::None; }
    // The part shown pressed now.
    TScrollPart Pressed() const { return over_ ? part_ : TScrollPart::None; }
    // A press at P (the geometry's coordinates); the timer runs on Window.
    void Press(HWND Window, POINT P);
    void Move(POINT P);
    // The button let go at P.
    void Release(POINT P);
    // WM_TIMER of the window with the tracker's timer; true when it was ours.
    bool Timer(UINT Id);

    static constexpr UINT TimerId = 0x5C01;

private:
    void Repeat();

    TGeometry geometry_;
    TScroll scroll_;
    HWND window_ = 0;
    TScrollPart part_ = TScrollPart::None;
    bool over_ = false;
    POINT last_{};
    int32_t grip_ = 0; // the press's distance from the thumb's leading edge
};

// Sets or clears a style bit (GWL_STYLE or GWL_EXSTYLE) of a control's
// window and lays its frame out again; nothing before the window exists.
void SetFrameStyle(TWinControl& Control, int32_t Index, DWORD Bit, bool On);

// The scroll bars in a window's frame: WS_HSCROLL / WS_VSCROLL take their
// room from the client area, WM_NCPAINT draws them after the frame, a press
// on them tracks the mouse and sends WM_HSCROLL / WM_VSCROLL to the window.
class TWindowScrollBars {
public:
    explicit TWindowScrollBars(TWinControl& Control);

    const TScrollRange& Range(bool Vertical) const { return ranges_[Vertical]; }
    void SetRange(bool Vertical, const TScrollRange& Range);
    bool Shown(bool Vertical) const;
    void Show(bool Vertical, bool Value);
    // The messages the bars take; true when handled (the rest goes on).
    bool Handle(TMessage& Message);

private:
    // The bar's rectangle in window coordinates (empty when hidden).
    RECT BarRect(bool Vertical) const;
    void Paint();
    void Scroll(WORD Code, int32_t Position);

    TWinControl& control_;
    TScrollRange ranges_[2];
    bool trackingVertical_ = false;
    TScrollTracker tracker_;
};

// The vertical scrolling of a control whose rows are all one height: the
// first row shown, the frame scroll bar (shown while the rows don't all fit)
// and the scroll requests.
class TRowScroller {
public:
    explicit TRowScroller(TWinControl& Control) : bars_(Control) {}

    int32_t Top() const { return top_; }
    // The rows in all and those that fit; the top stays in range.
    void SetRows(int32_t Rows, int32_t Fitting);
    // False when the top did not change.
    bool SetTop(int32_t Value);
    // Scrolls as little as needed to show Row whole.
    bool MakeVisible(int32_t Row);
    // A WM_VSCROLL request; false when the top did not change.
    bool Scroll(WORD Code, int32_t Track);
    // The messages of the frame scroll bar; true when handled.
    bool Handle(TMessage& Message) { return bars_.Handle(Message); }

private:
    int32_t LastTop() const { return std::max(0, rows_ - fitting_); }
    void UpdateBar();

    TWindowScrollBars bars_;
    int32_t top_ = 0;
    int32_t rows_ = 0;
    int32_t fitting_ = 1;
};

} // namespace detail

// A scroll bar control. Position stays within Min..Max; the user's scrolling
// comes through OnScroll (which may change the position), and every change
// of Position, by the user or by code, fires OnChange.
class TScrollBar : public TCustomControl {
public:
    explicit TScrollBar(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind Value);
    int32_t Min() const { return range_.Min; }
    void SetMin(int32_t Value) { SetParams(range_.Position, Value, range_.Max); }
    int32_t Max() const { return range_.Max; }
    void SetMax(int32_t Value) { SetParams(range_.Position, range_.Min, Value); }
    int32_t Position() const { return range_.Position; }
    void SetPosition(int32_t Value) { SetParams(Value, range_.Min, range_.Max); }
    // EInvalidOperation "Scroll bar property out of range" when Min > Max.
    void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
    int32_t SmallChange() const { return smallChange_; }
    void SetSmallChange(int32_t Value) { smallChange_ = Value; }
    int32_t LargeChange() const { return largeChange_; }
    void SetLargeChange(int32_t Value) { largeChange_ = Value; }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);

private:
    detail::TScrollGeometry Geometry() const;
    void DoScroll(WORD Code, int32_t TrackPosition);

    TScrollBarKind kind_ = sbHorizontal;
    detail::TScrollRange range_{0, 100, 0, 0};
    int32_t smallChange_ = 1;
    int32_t largeChange_ = 1;
    detail::TScrollTracker tracker_;
};
