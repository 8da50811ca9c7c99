// The list of the desktop's top-level windows with their process, class,
// owner and executable, rebuilt on Refresh (and on its timer when enabled),
// and the search for a process's own window.
#pragma once

#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/Component.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/WinTypes.h"
#include "platform/win/user/Icons.h"
#include "player/recording/DesktopWindows.h"

#include <memory>
#include <vector>

enum TFind_ID { id_All, id_VisOnly, id_InvisOnly };

class TWinInfo : public TObject {
public:
    TWinInfo() = default;
    // The icon goes with the information.
    ~TWinInfo() override;
    TWinInfo(const TWinInfo&) = delete;
    TWinInfo& operator=(const TWinInfo&) = delete;

    HWND OwnerHandle = 0;
    HWND WindowHandle = 0;
    DWORD ThreadId = 0;
    std::string OwnerTitle;
    std::string ClassName;
    std::string ExePath;
    HICON Icon = 0;
    DWORD ProcessId = 0;
    LONG Style = 0;
    LONG ExStyle = 0;
};

class TWinList : public TComponent {
public:
    static constexpr size_t kMaxWindows = 256;

    explicit TWinList(TComponent* AOwner);
    ~TWinList() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string About() const;
    void SetAbout(const std::string& Value);
    TFind_ID WhatDoFind() const { return whatDoFind_; }
    void SetWhatDoFind(TFind_ID Value) { whatDoFind_ = Value; }
    TStringList* WindowList() const { return windowList_.get(); }
    bool EmptyNames() const { return emptyNames_; }
    void SetEmptyNames(bool Value) { emptyNames_ = Value; }
    bool TaskBarSty() const { return taskBarSty_; }
    void SetTaskBarSty(bool Value) { taskBarSty_ = Value; }
    int32_t TimerIntval() const { return timerIntval_; }
    void SetTimerIntval(int32_t Value);
    bool EnableTimer() const { return enableTimer_; }
    void SetEnableTimer(bool Value);

    TNotifyEvent OnChanged;

    // Rebuilds the list when the set of qualifying windows changed; true then.
    virtual bool Refresh();

    HWND WindowHandle(int32_t Index) const;
    DWORD ProcessId(int32_t Index) const;
    LONG WindowStyle(int32_t Index) const;

private:
    bool Qualifies(const TDesktopWindow& window, const std::vector<TDesktopWindow>& all) const;
    std::vector<TDesktopWindow> Collect() const;
    void Rebuild(const std::vector<TDesktopWindow>& windows);
    void FreeInfos();
    TWinInfo& Info(int32_t Index) const;
    void TimerTick(TObject* Sender);

    std::unique_ptr<TStringList> windowList_;
    TTimer* timer_ = nullptr;
    TFind_ID whatDoFind_ = id_VisOnly;
    bool emptyNames_ = false;
    bool taskBarSty_ = true;
    int32_t timerIntval_ = 500;
    bool enableTimer_ = false;
    std::vector<HWND> listed_;
};

// The first listed window of the process that is neither a popup nor a
// child window; 0 when there is none.
HWND FindProcessWindow(DWORD processId, const TWinList& list);
