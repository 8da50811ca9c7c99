// TTimer: fires OnTimer every Interval milliseconds while Enabled, through a
// window timer of a hidden window of its own. A new interval (or enabling)
// restarts the count; an interval of 0 stops it.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/rtl/Object.h"
#include "platform/win/kernel/WinTypes.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);

    TNotifyEvent OnTimer;

private:
    void UpdateTimer();
    void Fire();
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = 0;
    uint32_t interval_ = 1000;
    bool enabled_ = true;
};
