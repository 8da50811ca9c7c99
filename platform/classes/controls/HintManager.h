// When hints show: the control under the pointer (the hover control) gets
// its hint in a THintWindow once the pointer has rested on it for HintPause
// milliseconds, just below the pointer, when the application and the
// control (ShowHint, perhaps through ParentShowHint) want hints and the hint
// is not empty. The hint goes when the pointer leaves the control or a
// mouse button goes down, and shows again only on another control.
// Application.Hint follows the long part of the hover control's hint.
#pragma once

#include "platform/classes/controls/HintWindow.h"
#include "platform/classes/controls/Timer.h"

#include <memory>

// A hint "Short|Long": the part shown in the hint window, and the part for
// Application.Hint (a status line); without '|' both are the whole text.
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);

constexpr uint32_t DefaultHintPause = 500;

class THintManager {
public:
    THintManager();
    ~THintManager();
    THintManager(const THintManager&) = delete;
    THintManager& operator=(const THintManager&) = delete;

    uint32_t HintPause() const { return pause_; }
    void SetHintPause(uint32_t Value) { pause_ = Value; }
    // The hint window while a hint shows, else null.
    THintWindow* ShownHint() const { return shown_ ? window_.get() : nullptr; }

    // The hover control changed (null: none).
    void MouseControlChanged(TControl* Control);
    // The pointer moved over the hover control, to Point on the screen.
    void MouseMoved(POINT Point);
    // A mouse button went down.
    void Cancel();

private:
    bool WantsHint(const TControl* Control) const;
    void PauseEnded(TObject* Sender);
    void Hide();

    uint32_t pause_ = DefaultHintPause;
    POINT point_{};
    bool shown_ = false;
    bool cancelled_ = false;
    std::unique_ptr<TTimer> timer_;
    std::unique_ptr<THintWindow> window_;
};
