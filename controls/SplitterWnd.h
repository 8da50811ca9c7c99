// A panel that divides its area among panes, stacked (swHorizontal) or side by
// side (swVertical), with a bar of Thickness pixels between neighbours that
// the user drags to move the border. Each pane's PaneSize is its extent along
// the orientation including its share of the bars; the sizes always add up to
// the splitter's extent.
#pragma once

#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/ScrollBox.h"

#include <vector>

enum TOrientation { swHorizontal, swVertical };
const TEnumType& OrientationType();
enum TBarStyle { sbCheckered, sbSolid };
const TEnumType& BarStyleType();

constexpr TCursor DefaultCursorHorz = crVSplit;
constexpr TCursor DefaultCursorVert = crHSplit;

// Draw is True on entry; a handler that draws the rectangle itself sets it
// to False.
using TDragRectEvent = std::function<void(TObject* Sender, const TRect& DragRect, bool& Draw)>;

class TSplitterWnd;

class TPane : public TScrollBox {
public:
    explicit TPane(TComponent* AOwner) : TScrollBox(AOwner) {}
    ~TPane() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TSplitterWnd* SplitterWnd() const { return splitter_; }
    void SetSplitterWnd(TSplitterWnd* Value);
    int32_t PaneIndex() const { return paneIndex_; }
    void SetPaneIndex(int32_t Value);
    uint16_t PaneSize() const { return paneSize_; }
    void SetPaneSize(uint16_t Value);
    uint16_t MinPaneSize() const { return minPaneSize_; }
    void SetMinPaneSize(uint16_t Value) { minPaneSize_ = Value; }
    bool EraseBkgnd() const { return eraseBkgnd_; }
    void SetEraseBkgnd(bool Value) { eraseBkgnd_ = Value; }

    void WndProc(TMessage& Message) override;

private:
    friend class TSplitterWnd;

    TSplitterWnd* splitter_ = nullptr;
    int32_t paneIndex_ = -1;
    uint16_t paneSize_ = 0;
    uint16_t minPaneSize_ = 0;
    bool eraseBkgnd_ = true;
};

class TSplitterWnd : public TCustomPanel {
public:
    explicit TSplitterWnd(TComponent* AOwner);
    ~TSplitterWnd() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation Value);
    uint8_t Thickness() const { return thickness_; }
    void SetThickness(uint8_t Value);
    TCursor CursorHorz() const { return cursorHorz_; }
    void SetCursorHorz(TCursor Value);
    TCursor CursorVert() const { return cursorVert_; }
    void SetCursorVert(TCursor Value);
    bool ProportionalResize() const { return proportionalResize_; }
    void SetProportionalResize(bool Value) { proportionalResize_ = Value; }
    bool AllowSizing() const { return allowSizing_; }
    void SetAllowSizing(bool Value) { allowSizing_ = Value; }
    TBarStyle BarStyle() const { return barStyle_; }
    void SetBarStyle(TBarStyle Value) { barStyle_ = Value; }

    int32_t PaneCount() const { return int32_t(panes_.size()); }
    TPane* Panes(int32_t Index) const { return panes_.at(size_t(Index)); }
    // Fits the panes to the splitter again (proportionally or by the last
    // pane, by ProportionalResize) and lays them out.
    void UpdatePanes();
    // The minimum extent of a pane: its MinPaneSize, else twice the scroll
    // bar's breadth.
    int32_t MinimumSize(const TPane* Pane) const;

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TDragRectEvent OnDrawDragRect;
    TDragRectEvent OnEraseDragRect;
    TNotifyEvent OnPaneResize;

protected:
    void CreateWnd() override;
    void Loaded() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    friend class TPane;

    void Attach(TPane* Pane);
    void Detach(TPane* Pane);
    void MovePane(TPane* Pane, int32_t Index);
    void ResizePane(TPane* Pane, int32_t Value);
    void Renumber();
    bool Loading() const { return ComponentState().Contains(csLoading); }

    // The splitter's extent along the orientation.
    int32_t Extent() const;
    // Sum of the sizes of panes 0 to Last.
    int32_t SizesUpTo(int32_t Last) const;
    // Scales the panes (all, or all but the last) to fill the extent, then
    // fixes up and lays out.
    void ResizeProportionally(bool IncludeLast);
    // Makes the sizes add up to the extent through the last pane; what the
    // last pane cannot give up comes from the panes before it.
    void FixUp();
    void LayoutPanes();
    void PlacePane(TPane* Pane, int32_t Start, int32_t Length);

    int32_t Along(int32_t X, int32_t Y) const { return orientation_ == swHorizontal ? Y : X; }
    // The strip from Position - h to Position + g + 1 across the splitter.
    RECT StripAt(int32_t Position) const;
    int32_t BarAt(int32_t X, int32_t Y) const;
    int32_t ClampDrag(int32_t Position) const;
    void DrawDragRect(int32_t Position);
    void EraseDragRect(int32_t Position);
    void ShowDragRect(const TDragRectEvent& Handler, int32_t Position);
    void InvertStrip(const RECT& Strip);
    void ApplyCursor();

    std::vector<TPane*> panes_;
    TOrientation orientation_ = swVertical;
    uint8_t thickness_ = 3;
    TCursor cursorHorz_ = DefaultCursorHorz;
    TCursor cursorVert_ = DefaultCursorVert;
    bool proportionalResize_ = true;
    bool allowSizing_ = true;
    TBarStyle barStyle_ = sbCheckered;
    int32_t dragBar_ = -1;
    int32_t dragPosition_ = 0;
};
