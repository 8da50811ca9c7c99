/*
 * Tracks one drag at a time in static state. Begin records the source and cursor position; the
 * drag starts once the mouse moves the threshold in either axis, or at once when Immediate. Each
 * move tells the previous target it was left and the control under the cursor that it was entered
 * or moved over, which sets accepted_ and the cursor. A release drops on the last target only if
 * that target accepted; End clears the state before calling the target's DragDrop and the source's
 * DoEndDrag.
 */
#include "platform/classes/controls/DragDrop.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/WindowFocus.h"

#include <cstdlib>

namespace detail {

// A non-null source_ means a drag is pending or running; MouseMoved and ButtonReleased return
// false otherwise.
TControl* TDragOperation::source_ = nullptr;
TControl* TDragOperation::target_ = nullptr;
TDragObject* TDragOperation::object_ = nullptr;
POINT TDragOperation::start_{};
POINT TDragOperation::last_{};
int32_t TDragOperation::threshold_ = DragThreshold;
bool TDragOperation::started_ = false;
bool TDragOperation::accepted_ = false;

namespace {

// The control under a screen point: the window's control, or the graphic
// control of that window's client area there.
TControl* ControlAt(POINT Screen)
{
    // Windows with no control of this library give no control.
    TWinControl* Windowed = FindControl(WindowFromPoint(Screen));
    if (!Windowed)
        return nullptr;
    if (TControl* Graphic = Windowed->ControlAtPos(Windowed->ScreenToClient(Screen)))
        return Graphic;
    return Windowed;
}

} // namespace

void TDragOperation::Begin(TControl& Source, bool Immediate, int32_t Threshold)
{
    // A Begin during a pending or running drag is ignored.
    if (source_)
        return;
    source_ = &Source;
    target_ = nullptr;
    object_ = nullptr;
    started_ = false;
    accepted_ = false;
    // A negative threshold selects DragThreshold.
    threshold_ = Threshold < 0 ? DragThreshold : Threshold;
    GetCursorPos(&start_);
    last_ = start_;
    if (Immediate)
        Start();
}

void TDragOperation::Start()
{
    started_ = true;
    source_->DoStartDrag(object_);
    // Moves at once so the first target gets dsDragEnter and the cursor is set before any mouse
    // movement.
    MoveTo(last_);
}

TObject* TDragOperation::DragSource()
{
    // The drag object when there is one, else the source control.
    return object_ ? static_cast<TObject*>(object_) : static_cast<TObject*>(source_);
}

void TDragOperation::MoveTo(POINT At)
{
    last_ = At;
    TControl* Under = ControlAt(At);
    // The left target's accept answer is thrown away.
    if (Under != target_ && target_) {
        const POINT P = target_->ScreenToClient(At);
        bool Ignored = false;
        target_->DragOver(DragSource(), P.x, P.y, dsDragLeave, Ignored);
    }
    // The same control gets dsDragMove; a new control gets dsDragEnter.
    const TDragState State = Under == target_ ? dsDragMove : dsDragEnter;
    target_ = Under;
    // Reset on each move, so only the current target's DragOver can accept; no target means no
    // drop.
    accepted_ = false;
    if (target_) {
        const POINT P = target_->ScreenToClient(At);
        target_->DragOver(DragSource(), P.x, P.y, State, accepted_);
    }
    if (Screen)
        ::SetCursor(Screen->Cursors(accepted_ ? source_->DragCursor() : crNoDrop));
}

bool TDragOperation::MouseMoved(POINT Screen)
{
    if (!source_)
        return false;
    if (!started_) {
        last_ = Screen;
        // Either axis is enough: with threshold 5, a move of 3 across and 5 down starts the drag.
        if (std::abs(Screen.x - start_.x) >= threshold_ || std::abs(Screen.y - start_.y) >= threshold_)
            Start();
        return true;
    }
    MoveTo(Screen);
    return true;
}

bool TDragOperation::ButtonReleased(POINT Screen)
{
    if (!source_)
        return false;
    if (started_)
        MoveTo(Screen);
    // A release before the drag started ends it without a drop.
    End(started_);
    return true;
}

void TDragOperation::End(bool Drop)
{
    if (!source_)
        return;
    TControl* Source = source_;
    // A drop needs a started drag, a drop request and an accepting last DragOver.
    TControl* Target = started_ && Drop && accepted_ ? target_ : nullptr;
    TObject* Dragged = DragSource();
    const POINT At = last_;
    // Cleared before the callbacks, so DragDrop or DoEndDrag may begin a new drag.
    source_ = target_ = nullptr;
    object_ = nullptr;
    if (GetCapture())
        ReleaseCapture();
    POINT P{0, 0};
    if (Target) {
        P = Target->ScreenToClient(At);
        Target->DragDrop(Dragged, P.x, P.y);
    }
    Source->DoEndDrag(Target, P.x, P.y);
}

void TDragOperation::Forget(const TControl& Control)
{
    // Forgetting the source also clears the target, and a later End then returns early without
    // calling DoEndDrag.
    if (source_ == &Control)
        source_ = target_ = nullptr;
    if (target_ == &Control)
        target_ = nullptr;
}

} // namespace detail
