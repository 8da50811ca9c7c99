/*
 * Lists the desktop's top-level windows and finds a process's own window among them. Refresh takes
 * every top-level window, keeps those that pass the name, visibility and taskbar filters (at most
 * 256), and compares their handles with the last list. Only when the handles differ does it
 * rebuild the string list: one title per window, each with a heap TWinInfo that the component
 * itself frees. The timer calls Refresh and then OnChanged when something changed.
 * FindProcessWindow searches only what the last Refresh kept.
 */
#include "player/recording/FindWin.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/win/kernel/Toolhelp.h"
#include "platform/win/user/Icons.h"
#include "platform/win/user/Shell.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

// About always returns this text; SetAbout never stores a value.
const char* const kCredit = "Window list component of the Velmorin project";

// Built once on first use; the names follow the order of the TFind_ID values so that they match.
const TEnumType& FindIdType()
{
    static const TEnumType type("TFind_ID", {"id_All", "id_VisOnly", "id_InvisOnly"});
    return type;
}

// Any non-popup passes. A popup passes only with a minimize box and a system menu and when not
// disabled, so WS_POPUP|WS_SYSMENU alone gives false.
bool TaskbarStyle(LONG style)
{
    const auto bits = static_cast<DWORD>(style);
    if (!(bits & WS_POPUP))
        return true;
    return (bits & WS_MINIMIZEBOX) && !(bits & WS_DISABLED) && (bits & WS_SYSMENU);
}

// The popup of an owner that was active last: the machine keeps owned
// windows above their owner and brings the one activated to the top, so it
// is the first owned window in enumeration order; none when it owns none.
const TDesktopWindow* LastActivePopup(const TDesktopWindow& owner, const std::vector<TDesktopWindow>& all)
{
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&owner](const TDesktopWindow& window) { return window.owner == owner.handle; });
    return found == all.end() ? nullptr : &*found;
}

// The first icon of the executable, else the icon associated with it; none
// without an executable.
HICON IconOf(const std::string& executable)
{
    // The icon is owned by the TWinInfo that holds it and is destroyed in its destructor.
    if (executable.empty())
        return 0;
    WORD index = 0;
    return ExtractAssociatedIconA(0, executable.c_str(), &index);
}

// Searches a snapshot of all processes for the id; empty when the snapshot fails or the process
// has gone.
std::string ExecutableOf(DWORD processId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return {};
    std::string executable;
    PROCESSENTRY32 entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == processId) {
            executable = entry.szExeFile;
            break;
        }
    }
    // Reached on both the found and the not-found path, so the snapshot handle is closed either
    // way.
    CloseHandle(snapshot);
    return executable;
}

// Searches only the windows passed in, which in Rebuild are the listed ones, so an owner that was
// filtered out gives "NoName", as does an untitled one.
std::string OwnerTitle(HWND owner, const std::vector<TDesktopWindow>& windows)
{
    if (!owner)
        return "Desktop";
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [owner](const TDesktopWindow& window) { return window.handle == owner; });
    return found == windows.end() || found->title.empty() ? "NoName" : found->title;
}

std::unique_ptr<TWinInfo> InfoOf(const TDesktopWindow& window, const std::vector<TDesktopWindow>& all)
{
    auto info = std::make_unique<TWinInfo>();
    info->OwnerHandle = window.owner;
    info->WindowHandle = window.handle;
    info->ThreadId = window.threadId;
    info->OwnerTitle = OwnerTitle(window.owner, all);
    info->ClassName = window.className.substr(0, 100);
    info->ExePath = ExecutableOf(window.processId);
    // Needs ExePath, so it must come after the line above.
    info->Icon = IconOf(info->ExePath);
    info->ProcessId = window.processId;
    info->Style = window.style;
    info->ExStyle = window.exStyle;
    return info;
}

} // namespace

TWinInfo::~TWinInfo()
{
    if (Icon)
        DestroyIcon(Icon);
}

const TMetaClass& TWinList::StaticClass()
{
    // The defaults given here match the member initializers; About is marked as not stored, so it
    // is never streamed.
    static const TMetaClass Class = TClassBuilder<TWinList>("TWinList", &TComponent::StaticClass())
                                        .String("About", &TWinList::About, &TWinList::SetAbout)
                                        .Stored(false)
                                        .Enum("WhatDoFind", FindIdType(), &TWinList::WhatDoFind,
                                              &TWinList::SetWhatDoFind)
                                        .Default(id_VisOnly)
                                        .Object("WindowList", &TWinList::WindowList)
                                        .Boolean("EmptyNames", &TWinList::EmptyNames, &TWinList::SetEmptyNames)
                                        .Default(false)
                                        .Boolean("TaskBarSty", &TWinList::TaskBarSty, &TWinList::SetTaskBarSty)
                                        .Default(true)
                                        .Integer("TimerIntval", &TWinList::TimerIntval, &TWinList::SetTimerIntval)
                                        .Default(500)
                                        .Boolean("EnableTimer", &TWinList::EnableTimer, &TWinList::SetEnableTimer)
                                        .Default(false)
                                        .Event("OnChanged", &TWinList::OnChanged)
                                        .Build();
    return Class;
}

TWinList::TWinList(TComponent* AOwner)
    : TComponent(AOwner), windowList_(std::make_unique<TStringList>()), timer_(new TTimer(this))
{
    // The timer always starts off; only SetEnableTimer or Refresh turns it on.
    timer_->SetEnabled(false);
    timer_->SetInterval(static_cast<uint32_t>(timerIntval_));
    timer_->OnTimer = [this](TObject* Sender) { TimerTick(Sender); };
}

TWinList::~TWinList()
{
    // Deletes the infos explicitly; the list itself goes afterwards with windowList_.
    FreeInfos();
}

std::string TWinList::About() const
{
    return kCredit;
}

void TWinList::SetAbout(const std::string& Value)
{
    // A value streamed in while loading is ignored silently; any other differing value only shows
    // the credit.
    if (Value != kCredit && !ComponentState().Contains(csLoading))
        MessageDlg(kCredit, mtInformation, MsgDlgButton(mbOK), 0);
}

void TWinList::SetTimerIntval(int32_t Value)
{
    timerIntval_ = Value;
    // A zero or negative interval is kept but stops the timer, and the timer's own interval stays
    // as it was.
    if (Value <= 0)
        SetEnableTimer(false);
    else
        timer_->SetInterval(static_cast<uint32_t>(Value));
}

void TWinList::SetEnableTimer(bool Value)
{
    // Returns early on no change, so the timer is not switched again.
    if (Value == enableTimer_)
        return;
    enableTimer_ = Value;
    timer_->SetEnabled(Value);
}

// The filters run in order: name, then visibility, then taskbar style. With the taskbar filter on,
// owned windows never pass, and an unowned window passes on its own style or on the style of its
// last active popup. For example, an unowned popup without a minimize box still passes when its
// first owned window is an ordinary non-popup window.
bool TWinList::Qualifies(const TDesktopWindow& window, const std::vector<TDesktopWindow>& all) const
{
    if (window.title.empty() && !emptyNames_)
        return false;
    if ((whatDoFind_ == id_VisOnly && !window.visible) || (whatDoFind_ == id_InvisOnly && window.visible))
        return false;
    if (!taskBarSty_)
        return true;
    if (window.owner)
        return false;
    if (TaskbarStyle(window.style))
        return true;
    const TDesktopWindow* popup = LastActivePopup(window, all);
    return popup && TaskbarStyle(popup->style);
}

std::vector<TDesktopWindow> TWinList::Collect() const
{
    std::vector<TDesktopWindow> qualifying;
    // Every window, not just the qualifying ones, is passed to Qualifies so that popups are sought
    // among all of them.
    const std::vector<TDesktopWindow> all = DesktopWindows().TopLevelWindows();
    for (const TDesktopWindow& window : all) {
        // Windows beyond the cap are dropped in enumeration order.
        if (qualifying.size() == kMaxWindows)
            break;
        if (Qualifies(window, all))
            qualifying.push_back(window);
    }
    return qualifying;
}

bool TWinList::Refresh()
{
    // Switched off so that no tick arrives during the refresh; it is switched on again only while
    // enableTimer_ is set.
    timer_->SetEnabled(false);
    const std::vector<TDesktopWindow> windows = Collect();
    std::vector<HWND> handles;
    for (const TDesktopWindow& window : windows)
        handles.push_back(window.handle);
    // Compares the handles in order, so the same windows in a new order count as a change, while a
    // changed title under the same handles does not.
    const bool changed = handles != listed_;
    if (changed) {
        listed_ = std::move(handles);
        Rebuild(windows);
    }
    if (enableTimer_)
        timer_->SetEnabled(true);
    return changed;
}

void TWinList::Rebuild(const std::vector<TDesktopWindow>& windows)
{
    // The infos must be freed before Clear, which would drop the only pointers to them.
    FreeInfos();
    windowList_->Clear();
    for (const TDesktopWindow& window : windows)
        windowList_->AddObject(window.title, InfoOf(window, windows).release());
}

void TWinList::FreeInfos()
{
    for (int32_t i = 0; i < windowList_->Count(); ++i) {
        delete windowList_->Objects(i);
        // Nulling the slot means a later call, such as the destructor's after Clear, deletes
        // nothing twice.
        windowList_->SetObjects(i, nullptr);
    }
}

TWinInfo& TWinList::Info(int32_t Index) const
{
    // There is no bounds check: Index must be below Count and its object must be set.
    return *static_cast<TWinInfo*>(windowList_->Objects(Index));
}

HWND TWinList::WindowHandle(int32_t Index) const
{
    return Info(Index).WindowHandle;
}

DWORD TWinList::ProcessId(int32_t Index) const
{
    return Info(Index).ProcessId;
}

LONG TWinList::WindowStyle(int32_t Index) const
{
    return Info(Index).Style;
}

void TWinList::TimerTick(TObject*)
{
    // SetEnableTimer clears enableTimer_, so the Refresh below does not switch the timer on again.
    if (timerIntval_ <= 0)
        SetEnableTimer(false);
    const bool changed = Refresh();
    // Pending messages are handled before OnChanged runs.
    Application->ProcessMessages();
    if (changed && OnChanged)
        OnChanged(windowList_.get());
}

HWND FindProcessWindow(DWORD processId, const TWinList& list)
{
    // A window with either bit set is skipped, so only a process's ordinary top-level window is
    // returned.
    constexpr auto kPopupOrChild = static_cast<LONG>(WS_POPUP | WS_CHILD);
    for (int32_t i = 0; i < list.WindowList()->Count(); ++i) {
        if (list.ProcessId(i) == processId && !(list.WindowStyle(i) & kPopupOrChild))
            return list.WindowHandle(i);
    }
    return 0;
}
