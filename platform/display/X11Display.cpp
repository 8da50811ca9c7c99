#include "platform/display/X11Display.h"

#include "platform/display/CaptionTracker.h"
#include "platform/display/FrameSizer.h"
#include "platform/display/X11Keys.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

#include <map>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/display/X11Cursors.h"
#include "platform/display/X11Wallpaper.h"
#include "platform/display/X11Window.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

POINT RootPoint(int x, int y)
{
    return POINT{x, y};
}

UINT ButtonMessage(unsigned int button, bool down)
{
    switch (button) {
    case Button1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case Button3: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return 0;
    }
}

constexpr unsigned int WheelAway = Button4;
constexpr unsigned int WheelToward = Button5;

// Events of the user's input, which the user made on the windows as the
// screen showed them.
bool IsInput(int type)
{
    return type == ButtonPress || type == ButtonRelease || type == MotionNotify || type == KeyPress ||
        type == KeyRelease || type == EnterNotify || type == LeaveNotify;
}

} // namespace

class TX11Display::TImpl {
public:
    explicit TImpl(const std::string& name);
    ~TImpl();

    void WindowChanged(HWND hwnd);
    void WindowDestroyed(HWND hwnd);
    void WindowPainted(HWND hwnd, const RECT& part);
    void CursorChanged(HCURSOR cursor);
    SIZE ScreenSize() const;
    void WallpaperChanged(const TDesktopWallpaper& wallpaper) { wallpaper_.Show(wallpaper); }

private:
    void HandlePendingEvents();
    // Xlib reads events while it waits for replies; those sit in its queue
    // where polling the connection can't see them, so the loop is woken.
    void WakeForQueuedEvents();
    void Handle(XEvent& event, HWND hwnd, TX11Window& window);
    void HandleMapped(HWND hwnd, TX11Window& window, bool mapped);
    // The windows take what the window manager did to their X windows (the
    // events read so far told it): a new place and size, the maximized or
    // the normal state.
    void FollowWindowManager();
    static void TakeManagerChange(HWND hwnd, const TX11Window::TManagerChange& change);
    void HandleButton(const XButtonEvent& event);
    void HandleMotion(XEvent& event);
    void HandleKey(XKeyEvent& event);
    // Another of the program's windows got the X input focus (the user
    // chose it at the window manager): it becomes the active window, unless
    // the focus no longer matches what the program asked for since.
    void HandleFocusIn(const XFocusChangeEvent& event, HWND hwnd);
    // The active window is shown but not mapped yet: it takes the focus
    // when it is.
    bool ActiveAwaitsMapping() const;
    std::optional<char> TypedCharacter(UINT virtualKey, UINT scanCode) const;
    // Another program took the keyboard focus: the program's active window
    // goes inactive (WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP), as on
    // Windows; a focus that moved to another of its own windows is not that.
    void DeactivateWhenFocusLeft();
    // Brings the X windows' stacking, pointer grab and input focus in line
    // with the layer's z-order, capture and active window.
    void FollowLayer();
    // The window manager stacks the windows it manages in frames of its own,
    // so the layer's order can't be handed to the server as one list: a popup
    // outside the manager's hands that the layer has below a managed window
    // (a status window under a later dialog) goes right below that window's
    // frame. Windows: the mapped ones, top first.
    void StackBypassingWindows(const std::vector<const TX11Window*>& windows);
    // While a window has the capture, the pointer is grabbed for its X
    // window, so that presses outside every window of the program reach it
    // too (a drop-down list closing on a click elsewhere).
    void FollowCapture();

    TX11Connection connection_;
    std::map<HWND, std::unique_ptr<TX11Window>> windows_;
    std::map<Window, HWND> byId_;
    FdWatchId watch_ = 0;
    int queuedSignal_ = -1; // an eventfd: Xlib holds events already read
    FdWatchId queuedWatch_ = 0;
    TCaptionTracker caption_;
    TFrameSizer frame_;
    TX11Cursors cursors_;
    Cursor cursor_ = 0;
    Window grabbed_ = 0; // the window holding the pointer for the capture
    std::vector<Window> stacking_;
    HWND focused_ = 0;
    // The sequence number of the last focus request: a focus change the
    // server made before it is overtaken by it.
    unsigned long focusRequest_ = 0;
    bool focusMayHaveLeft_ = false;
    // A press on a window of the program brings its windows above other
    // programs' (without a window manager nobody else does).
    bool raiseOnFollow_ = false;
    // Last, so the earlier wallpaper is put back before the connection closes.
    TX11Wallpaper wallpaper_{connection_};
};

TX11Display::TImpl::TImpl(const std::string& name) : connection_(name), cursors_(connection_)
{
    Display* display = connection_.Handle();
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    watch_ = WatchFd(ConnectionNumber(display), POLLIN, [this](short) { HandlePendingEvents(); });
    queuedSignal_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    queuedWatch_ = WatchFd(queuedSignal_, POLLIN, [this](short) {
        uint64_t count = 0;
        if (read(queuedSignal_, &count, sizeof count) >= 0)
            HandlePendingEvents();
    });
    detail::InstallKeyboardLayout(
        [this](UINT virtualKey, UINT scanCode) { return TypedCharacter(virtualKey, scanCode); });
    cursor_ = cursors_.Of(GetCursor());
}

TX11Display::TImpl::~TImpl()
{
    detail::InstallKeyboardLayout({});
    UnwatchFd(watch_);
    UnwatchFd(queuedWatch_);
    close(queuedSignal_);
    windows_.clear();
}

void TX11Display::TImpl::WindowChanged(HWND hwnd)
{
    std::unique_ptr<TX11Window>& window = windows_[hwnd];
    if (!window) {
        window = std::make_unique<TX11Window>(connection_, hwnd);
        window->SetCursor(cursor_);
        byId_[window->Id()] = hwnd;
    }
    window->Follow();
    FollowLayer();
    WakeForQueuedEvents();
}

void TX11Display::TImpl::WindowDestroyed(HWND hwnd)
{
    if (auto found = windows_.find(hwnd); found != windows_.end()) {
        byId_.erase(found->second->Id());
        windows_.erase(found);
    }
}

void TX11Display::TImpl::WindowPainted(HWND hwnd, const RECT& part)
{
    if (auto found = windows_.find(hwnd); found != windows_.end())
        found->second->Show(part);
    WakeForQueuedEvents();
}

void TX11Display::TImpl::CursorChanged(HCURSOR cursor)
{
    cursor_ = cursors_.Of(cursor);
    for (const auto& [hwnd, window] : windows_)
        window->SetCursor(cursor_);
    XFlush(connection_.Handle());
    WakeForQueuedEvents();
}

SIZE TX11Display::TImpl::ScreenSize() const
{
    Display* display = connection_.Handle();
    const int screen = DefaultScreen(display);
    return SIZE{DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

void TX11Display::TImpl::WakeForQueuedEvents()
{
    const uint64_t one = 1;
    if (XEventsQueued(connection_.Handle(), QueuedAlready) && write(queuedSignal_, &one, sizeof one) < 0)
        return; // the counter is full: a wake-up is waiting anyway
}

void TX11Display::TImpl::HandlePendingEvents()
{
    Display* display = connection_.Handle();
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            continue;
        }
        if (IsInput(event.type))
            FollowWindowManager();
        auto found = byId_.find(event.xany.window);
        if (found == byId_.end())
            continue;
        Handle(event, found->second, *windows_.at(found->second));
    }
    FollowWindowManager();
    DeactivateWhenFocusLeft();
    FollowLayer();
    WakeForQueuedEvents();
}

void TX11Display::TImpl::Handle(XEvent& event, HWND hwnd, TX11Window& window)
{
    switch (event.type) {
    case Expose: {
        const XExposeEvent& expose = event.xexpose;
        window.Show(RECT{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
        break;
    }
    case ConfigureNotify: window.NoteConfigured(event.xconfigure); break;
    case ReparentNotify: window.NoteReparented(event.xreparent); break;
    case PropertyNotify: window.NoteProperty(event.xproperty); break;
    case MapNotify: HandleMapped(hwnd, window, true); break;
    case UnmapNotify: HandleMapped(hwnd, window, false); break;
    case ButtonPress:
    case ButtonRelease: HandleButton(event.xbutton); break;
    case MotionNotify: HandleMotion(event); break;
    case EnterNotify:
        // Back from another client's grab (an Alt+drag), the pointer may be
        // anywhere: the moves meanwhile went to that client.
        if (event.xcrossing.mode == NotifyUngrab)
            InjectMouseMove(RootPoint(event.xcrossing.x_root, event.xcrossing.y_root));
        break;
    case LeaveNotify:
        if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior)
            InjectMouseMove(RootPoint(event.xcrossing.x_root, event.xcrossing.y_root));
        else if (event.xcrossing.mode == NotifyGrab && !grabbed_)
            InjectGrabElsewhere();
        break;
    case KeyPress:
    case KeyRelease: HandleKey(event.xkey); break;
    case FocusIn: HandleFocusIn(event.xfocus, hwnd); break;
    case FocusOut:
        if (event.xfocus.mode == NotifyGrab)
            InjectGrabElsewhere();
        else if (event.xfocus.detail != NotifyInferior)
            focusMayHaveLeft_ = true;
        break;
    case ClientMessage:
        if (Atom(event.xclient.data.l[0]) == connection_.deleteWindow)
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default: break;
    }
}

// The window manager gives the focus to another window when one goes (the
// picture window hidden as the Picture Browser opens), which may come after
// the program activated its next window: the active window keeps it then and
// takes the X focus back, as does a modal window when a window it disabled
// is clicked.
void TX11Display::TImpl::HandleFocusIn(const XFocusChangeEvent& event, HWND hwnd)
{
    if (event.mode != NotifyNormal || GetActiveWindow() == hwnd)
        return;
    if (event.serial >= focusRequest_ && IsWindowEnabled(hwnd) && !ActiveAwaitsMapping()) {
        SetActiveWindow(hwnd);
        return;
    }
    focused_ = hwnd;
}

bool TX11Display::TImpl::ActiveAwaitsMapping() const
{
    const HWND active = GetActiveWindow();
    if (!active || !IsWindowVisible(active) || IsIconic(active))
        return false;
    const auto found = windows_.find(active);
    return found == windows_.end() || !found->second->Mapped();
}

// The window manager may iconify a window or map it again from its icon.
void TX11Display::TImpl::HandleMapped(HWND hwnd, TX11Window& window, bool mapped)
{
    window.NoteMapped(mapped);
    if (mapped && IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    else if (!mapped && window.Shown() && IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_MINIMIZE);
    if (mapped)
        focused_ = 0; // focus can go to it now
}

void TX11Display::TImpl::FollowWindowManager()
{
    std::vector<std::pair<HWND, TX11Window::TManagerChange>> changes;
    for (const auto& [hwnd, window] : windows_)
        if (std::optional<TX11Window::TManagerChange> change = window->TakeManagerChange())
            changes.emplace_back(hwnd, *change);
    // The window procedures may close windows meanwhile.
    for (const auto& [hwnd, change] : changes)
        if (IsWindow(hwnd))
            TakeManagerChange(hwnd, change);
}

// A move or resize goes through SetWindowPos, with its messages; a window
// manager that insists on its place has the window take it unasked.
void TX11Display::TImpl::TakeManagerChange(HWND hwnd, const TX11Window::TManagerChange& change)
{
    RECT now;
    GetWindowRect(hwnd, &now);
    const RECT rect = change.rect.value_or(now);
    if (change.maximized)
        detail::TakeState(hwnd, *change.maximized ? WS_MAXIMIZE : 0, rect);
    else if (!EqualRect(&rect, &now))
        SetWindowPos(hwnd, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (change.insisted ? SWP_NOSENDCHANGING : 0));
}

void TX11Display::TImpl::HandleButton(const XButtonEvent& event)
{
    const POINT at = RootPoint(event.x_root, event.y_root);
    const bool down = event.type == ButtonPress;
    if (event.button == WheelAway || event.button == WheelToward) {
        if (down)
            InjectMouseWheel(event.button == WheelAway ? WHEEL_DELTA : -WHEEL_DELTA, at);
        return;
    }
    UINT message = ButtonMessage(event.button, down);
    if (!message)
        return;
    raiseOnFollow_ = raiseOnFollow_ || down;
    InjectMouseButton(message, at);
    if (event.button == Button1 && down) {
        if (!frame_.Press(at))
            caption_.Press(at);
    } else if (event.button == Button1 && !frame_.Release(at))
        caption_.Release(at);
}

// Only the last of the moves waiting counts.
void TX11Display::TImpl::HandleMotion(XEvent& event)
{
    Display* display = connection_.Handle();
    while (XEventsQueued(display, QueuedAlready)) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
            break;
        XNextEvent(display, &event);
    }
    const POINT at = RootPoint(event.xmotion.x_root, event.xmotion.y_root);
    if (!frame_.Move(at) && !caption_.Move(at))
        InjectMouseMove(at);
}

// The key's virtual key comes from its unshifted symbol (the keypad's from
// the symbol Num Lock gives it); AltGr is Ctrl+Alt, as on Windows. The key
// code rides along as the scan code, for the layout to type with. The
// modifiers the event says are held come first: their own presses or
// releases may have gone to another window or never have been sent.
void TX11Display::TImpl::HandleKey(XKeyEvent& event)
{
    Display* display = connection_.Handle();
    const bool down = event.type == KeyPress;
    const UINT code = event.keycode;
    KeySym symbol = XkbKeycodeToKeysym(display, KeyCode(code), 0, 0);
    for (const TModifierKey& modifier : ModifiersOfKeyState(event.state, symbol))
        InjectKeyState(modifier.virtualKey, modifier.down);
    if (symbol == XK_ISO_Level3_Shift) {
        InjectKey(VK_CONTROL, down, code);
        InjectKey(VK_MENU, down, code);
        return;
    }
    if (IsKeypadKeysym(symbol)) {
        unsigned int consumed = 0;
        XkbLookupKeySym(display, KeyCode(code), event.state, &consumed, &symbol);
    }
    if (UINT virtualKey = VirtualKeyOfKeysym(symbol))
        InjectKey(virtualKey, down, code);
}

// The character the key types with the key state of the message being
// translated: Ctrl with a letter is a control character and the keypad types
// as on Windows; otherwise the X keyboard layout decides, AltGr (Ctrl+Alt)
// choosing its third level.
std::optional<char> TX11Display::TImpl::TypedCharacter(UINT virtualKey, UINT scanCode) const
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if ((control && !alt) || (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE))
        return detail::CharacterOfKey(virtualKey);
    unsigned int modifiers = (GetKeyState(VK_SHIFT) < 0 ? ShiftMask : 0) |
        (GetKeyState(VK_CAPITAL) & 1 ? LockMask : 0) | (control && alt ? Mod5Mask : 0);
    KeySym symbol = NoSymbol;
    unsigned int consumed = 0;
    if (!XkbLookupKeySym(connection_.Handle(), KeyCode(scanCode), modifiers, &consumed, &symbol))
        return std::nullopt;
    return Win1252OfKeysym(symbol);
}

void TX11Display::TImpl::DeactivateWhenFocusLeft()
{
    if (!focusMayHaveLeft_)
        return;
    focusMayHaveLeft_ = false;
    Window holder = 0;
    int revertTo = 0;
    XGetInputFocus(connection_.Handle(), &holder, &revertTo);
    if (byId_.contains(holder))
        return;
    focused_ = 0;
    if (GetActiveWindow())
        SetActiveWindow(0);
}

void TX11Display::TImpl::FollowLayer()
{
    Display* display = connection_.Handle();
    std::vector<const TX11Window*> mapped;
    std::vector<Window> stacking;
    for (HWND hwnd : detail::ZOrder(0))
        if (auto found = windows_.find(hwnd); found != windows_.end() && found->second->Mapped()) {
            mapped.push_back(found->second.get());
            stacking.push_back(found->second->Id());
        }
    if (raiseOnFollow_ && !stacking.empty()) {
        XRaiseWindow(display, stacking.front());
        stacking_.clear();
    }
    raiseOnFollow_ = false;
    if (stacking != stacking_ && !stacking.empty()) {
        XRestackWindows(display, stacking.data(), int(stacking.size()));
        StackBypassingWindows(mapped);
    }
    stacking_ = std::move(stacking);
    FollowCapture();
    HWND active = GetActiveWindow();
    if (active != focused_)
        if (auto found = windows_.find(active); found != windows_.end() && found->second->Mapped()) {
            focusRequest_ = NextRequest(display);
            XSetInputFocus(display, found->second->Id(), RevertToParent, CurrentTime);
            focused_ = active;
        }
    XFlush(display);
}

void TX11Display::TImpl::StackBypassingWindows(const std::vector<const TX11Window*>& windows)
{
    Window above = None; // what the next popup goes right below
    for (const TX11Window* window : windows) {
        if (!window->BypassesManager()) {
            above = RootChildOf(connection_.Handle(), window->Id());
            continue;
        }
        if (above == None)
            continue;
        XWindowChanges changes{};
        changes.sibling = above;
        changes.stack_mode = Below;
        XConfigureWindow(connection_.Handle(), window->Id(), CWSibling | CWStackMode, &changes);
        above = window->Id();
    }
}

void TX11Display::TImpl::FollowCapture()
{
    Window grab = 0;
    if (HWND capture = GetCapture())
        if (auto found = windows_.find(detail::TopLevelOf(capture)); found != windows_.end() && found->second->Mapped())
            grab = found->second->Id();
    if (grab == grabbed_)
        return;
    Display* display = connection_.Handle();
    constexpr unsigned int PointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (!grab)
        XUngrabPointer(display, CurrentTime);
    else if (XGrabPointer(display, grab, False, PointerEvents, GrabModeAsync, GrabModeAsync, None, cursor_,
                          CurrentTime) != GrabSuccess)
        return; // another program holds it; try again later
    grabbed_ = grab;
}

TX11Display::TX11Display(const std::string& name) : impl_(std::make_unique<TImpl>(name))
{
}

TX11Display::~TX11Display() = default;

void TX11Display::WallpaperChanged(const TDesktopWallpaper& wallpaper)
{
    impl_->WallpaperChanged(wallpaper);
}

void TX11Display::WindowChanged(HWND topLevel)
{
    impl_->WindowChanged(topLevel);
}

void TX11Display::WindowDestroyed(HWND topLevel)
{
    impl_->WindowDestroyed(topLevel);
}

void TX11Display::WindowPainted(HWND topLevel, const RECT& part)
{
    impl_->WindowPainted(topLevel, part);
}

void TX11Display::CursorChanged(HCURSOR cursor)
{
    impl_->CursorChanged(cursor);
}

std::optional<SIZE> TX11Display::ScreenSize() const
{
    return impl_->ScreenSize();
}
