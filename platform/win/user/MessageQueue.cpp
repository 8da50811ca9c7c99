/*
 * Holds the posted-message queue and the quit flag under one mutex, so any thread can post. Each
 * retrieval claims the window thread, runs pending work and any due mouse move, then takes a
 * posted message. Failing that, it runs the work again with descriptors polled and tries posted,
 * quit, paint and timer messages in that order. Waiting loops sleep in detail::WaitForInput until
 * the nearest timer or clock-event deadline, and workRanUnseen keeps work that posted nothing from
 * being slept through.
 */
#include "platform/win/user/MessageQueue.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/DeviceChange.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageHooks.h"
#include "platform/win/user/Synchronize.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowTable.h"
#include "platform/win/user/WindowThread.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// quit is a flag, not a queued message: WM_QUIT comes only after matching posted messages, and a
// second PostQuitMessage just replaces the exit code.
struct PostedQueue {
    std::mutex mutex;
    std::deque<MSG> messages;
    bool quit = false;
    int32_t exitCode = 0;
};

PostedQueue& Queue()
{
    static PostedQueue queue;
    return queue;
}

bool InRange(UINT message, UINT first, UINT last)
{
    // Both zero means no filter; otherwise the range is inclusive, for example WM_KEYFIRST through
    // WM_KEYLAST.
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool TakePosted(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    PostedQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // Takes the oldest match; messages skipped by the filter stay queued in their order.
    auto found = std::find_if(queue.messages.begin(), queue.messages.end(), [&](const MSG& posted) {
        return (hwnd == 0 || posted.hwnd == hwnd) && InRange(posted.message, first, last);
    });
    if (found == queue.messages.end())
        return false;
    msg = *found;
    if (remove)
        queue.messages.erase(found);
    return true;
}

bool TakeQuit(MSG& msg, bool remove)
{
    PostedQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    if (!queue.quit)
        return false;
    // WM_QUIT has no window and carries the exit code in wParam; a peek leaves the flag set.
    msg = MSG{0, WM_QUIT, WPARAM(queue.exitCode), 0, GetTickCount(), {}};
    if (remove)
        queue.quit = false;
    return true;
}

// Set when work ran that a waiting loop has not yet looked at: such work may
// have changed what the loop waits for without posting anything, so the
// next wait returns at once instead of sleeping on it.
bool workRanUnseen = false;

// Work that runs rather than being returned: handed-over work, ready
// descriptors (always when nothing is posted, else now and then so that a
// stream of posts can't starve them) and due device events.
void RunPendingWork(bool pollDescriptors)
{
    bool ran = detail::RunSynchronizedWork();
    if (pollDescriptors)
        ran |= detail::RunReadyFdCallbacks();
    ran |= detail::RunDueClockEvents(CurrentClock().Now());
    workRanUnseen |= ran;
}

bool Retrieve(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    static unsigned retrievals = 0;
    detail::ClaimWindowThread();
    // Descriptors are polled on every 32nd retrieval even while posts keep arriving; the unsigned
    // wrap keeps that spacing because 2^32 is a multiple of 32.
    RunPendingWork(++retrievals % 32 == 0);
    detail::PostDueMouseMove();
    bool found = TakePosted(msg, hwnd, first, last, remove);
    if (!found) {
        RunPendingWork(true);
        // The quit flag ignores the window and range filter, so even a filtered GetMessageA
        // returns WM_QUIT. Paint messages are taken without a remove flag.
        found = TakePosted(msg, hwnd, first, last, remove) || TakeQuit(msg, remove) ||
            detail::TakePaintMessage(msg, hwnd, first, last) ||
            detail::TakeTimerMessage(msg, hwnd, first, last, remove, CurrentClock().Now());
    }
    // Only removed messages move the key state, so peeking a key down without PM_REMOVE does not
    // count the press twice.
    if (found && remove)
        detail::NoteKeyMessage(msg);
    return found;
}

// A message is waiting, or work ran since the last wait ended.
bool InputSinceLastWait()
{
    MSG msg;
    const bool found = Retrieve(msg, 0, 0, 0, false);
    // The flag is cleared on every call, also when a message was found.
    return std::exchange(workRanUnseen, false) || found;
}

std::optional<uint64_t> NextDeadline()
{
    std::optional<uint64_t> timer = detail::NextTimerDue(CurrentClock().Now());
    std::optional<uint64_t> event = detail::NextClockEventDue();
    if (timer && event)
        return std::min(*timer, *event);
    return timer ? timer : event;
}

bool BadFilterWindow(HWND hwnd)
{
    // 0 means any window and always passes.
    if (hwnd == 0 || detail::FindWindowRecord(hwnd))
        return false;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return true;
}

} // namespace

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A broadcast from another thread is rerun on the window thread, where the window list is
    // walked.
    if (hwnd == HWND_BROADCAST && !IsWindowThread()) {
        BOOL result = FALSE;
        Synchronize([&] { result = PostMessageA(hwnd, message, wParam, lParam); });
        return result;
    }
    if (hwnd == HWND_BROADCAST) {
        detail::PostToTopLevelWindows(message, wParam, lParam);
        detail::BroadcastAcross(message, wParam, lParam);
        return TRUE;
    }
    // A handle not of this process goes to its process; if that also fails, the handle is reported
    // invalid.
    if (hwnd != 0 && !detail::IsLocalWindow(hwnd)) {
        if (detail::PostAcross(hwnd, message, wParam, lParam))
            return TRUE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // time is the tick count at posting; pt stays at its default.
    detail::QueueMessage(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindowThread()) {
        LRESULT result = 0;
        Synchronize([&] { result = SendMessageA(hwnd, message, wParam, lParam); });
        return result;
    }
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> topLevel = detail::ZOrder(0);
        for (HWND target : topLevel)
            if (detail::FindWindowRecord(target))
                SendMessageA(target, message, wParam, lParam);
        detail::BroadcastAcross(message, wParam, lParam);
        return 0;
    }
    const detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    if (!window && detail::PostAcross(hwnd, message, wParam, lParam))
        return 0;
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    detail::CallSendHooks(hwnd, message, wParam, lParam);
    // Looked up again after the hooks, which could have destroyed the window; the top of its
    // procedure stack gets the call.
    window = detail::FindWindowRecord(hwnd);
    return window ? detail::CallProcedure(window->procedures.Top(), hwnd, message, wParam, lParam) : 0;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (BadFilterWindow(hwnd))
        return -1;
    // The filter window is checked only once; while nothing is retrievable the loop sleeps until
    // the next deadline.
    while (!Retrieve(*msg, hwnd, first, last, true))
        detail::WaitForInput(NextDeadline());
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeMessage)
{
    if (BadFilterWindow(hwnd))
        return FALSE;
    return Retrieve(*msg, hwnd, first, last, removeMessage & PM_REMOVE) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    // A timer message with a callback is run by CallTimerFunction and answers 0; a message without
    // a window answers 0; media-change messages are answered before the window lookup.
    if (!msg || detail::CallTimerFunction(*msg) || msg->hwnd == 0)
        return 0;
    if (const std::optional<LRESULT> result = detail::DeliverMediaChange(*msg))
        return *result;
    const detail::WindowRecord* window = detail::FindWindowRecord(msg->hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return detail::CallProcedure(window->procedures.Top(), msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    std::optional<char> typed = detail::CharacterOfKeyMessage(*msg);
    if (!typed)
        return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Queued at the front so the character follows its key down, ahead of anything already posted.
    // The uint8_t cast keeps a high character from sign extending: char -23 becomes wParam 233.
    detail::QueueMessageFirst(MSG{msg->hwnd, charMessage, WPARAM(uint8_t(*typed)), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

void PostQuitMessage(int32_t exitCode)
{
    PostedQueue& queue = Queue();
    {
        std::lock_guard lock(queue.mutex);
        queue.quit = true;
        queue.exitCode = exitCode;
    }
    // The window thread itself sees the flag on its next retrieval, so only other threads need to
    // wake it.
    if (!IsWindowThread())
        detail::WakeWindowThread();
}

BOOL WaitMessage()
{
    if (!InputSinceLastWait()) {
        detail::WaitForInput(NextDeadline());
        // The second check also clears the flag this one sets, so the next WaitMessage does not
        // return at once for the same work.
        InputSinceLastWait(); // runs what the wait made due
    }
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD)
{
    if (count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The limit is absolute clock time: Now 1000 and 250 ms give 1250.
    const std::optional<uint64_t> until = milliseconds == INFINITE ? std::nullopt
                                                                   : std::optional(CurrentClock().Now() + milliseconds);
    while (!InputSinceLastWait()) {
        if (until && CurrentClock().Now() >= *until)
            return WAIT_TIMEOUT;
        const std::optional<uint64_t> due = NextDeadline();
        // Sleeps until the sooner of the next deadline and the limit; if the wait itself ran work,
        // the next check returns.
        workRanUnseen |= detail::WaitForInput(due && until ? std::min(*due, *until) : due ? due : until);
    }
    // count is 0 here, so this is WAIT_OBJECT_0.
    return WAIT_OBJECT_0 + count;
}

namespace detail {

void RemovePostedMessages(HWND hwnd)
{
    PostedQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    std::erase_if(queue.messages, [&](const MSG& msg) { return msg.hwnd == hwnd; });
}

void DiscardQuitMessage()
{
    PostedQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // Clears a pending quit without touching the posted messages.
    queue.quit = false;
}

void PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND topLevel : ZOrder(0))
        QueueMessage(MSG{topLevel, message, wParam, lParam, GetTickCount(), {}});
}

void QueueMessageFirst(const MSG& msg)
{
    PostedQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    // Does not wake the window thread, unlike QueueMessage.
    queue.messages.push_front(msg);
}

void QueueMessage(const MSG& msg)
{
    PostedQueue& queue = Queue();
    {
        std::lock_guard lock(queue.mutex);
        queue.messages.push_back(msg);
    }
    if (!IsWindowThread())
        WakeWindowThread();
}

} // namespace detail
