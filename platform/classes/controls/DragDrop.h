// Dragging one control onto another with the mouse: a drag begins at once or
// once the mouse has moved past the drag threshold from where it began; while
// it runs the control under the mouse is asked whether it accepts the drop
// (OnDragOver, dsDragEnter / dsDragMove / dsDragLeave) and the cursor shows
// the answer; letting the button go drops on an accepting control
// (OnDragDrop) and ends the drag at the source (OnEndDrag, a null target when
// nothing took it).
#pragma once

#include "platform/rtl/Object.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

class TControl;

// What a source may hand out in OnStartDrag to stand for it in the drag.
class TDragObject : public TObject {};

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// Pixels the mouse moves, either way, before a pending drag begins.
constexpr int32_t DragThreshold = 5;

namespace detail {

// The one drag that may run; window thread.
class TDragOperation {
public:
    static void Begin(TControl& Source, bool Immediate, int32_t Threshold);
    static bool Active() { return source_ != nullptr; }
    static TControl* Source() { return source_; }
    // A mouse move (screen point) during a drag; false when none runs.
    static bool MouseMoved(POINT Screen);
    // The button let go: drops and ends; false when no drag runs.
    static bool ButtonReleased(POINT Screen);
    static void End(bool Drop);
    // A control going away takes no further part.
    static void Forget(const TControl& Control);

private:
    static void Start();
    static void MoveTo(POINT At);
    static TObject* DragSource();

    static TControl* source_;
    static TControl* target_;
    static TDragObject* object_;
    static POINT start_;
    static POINT last_;
    static int32_t threshold_;
    static bool started_;
    static bool accepted_;
};

} // namespace detail
