// The message queue of the window thread: posting, sending, retrieving and
// dispatching messages. Retrieval order: work handed over by other threads
// and ready watched descriptors (run, not returned), device events due on the
// clock (run), posted messages in order, WM_QUIT, WM_PAINT, then WM_TIMER.
#pragma once

#include "platform/win/kernel/HandleTable.h"
#include "platform/win/user/Messages.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Every top-level window of the machine, for posting and sending.
constexpr HWND HWND_BROADCAST = 0xFFFF;

// Any thread. A window of another process of the machine gets the message
// through that process's message socket.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once on the window thread; from another
// thread the call runs on the window thread and the caller waits for it. A
// window of another process gets the message posted and the answer is 0.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for a message within the filter (first = last = 0: all). FALSE for
// WM_QUIT, -1 for a bad window.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeMessage);
LRESULT DispatchMessageA(const MSG* msg);
// Posts WM_CHAR (WM_SYSCHAR) for a WM_KEYDOWN (WM_SYSKEYDOWN) of a key that
// types a character.
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int32_t exitCode);
// Returns when something is there to retrieve, waiting when nothing is.
BOOL WaitMessage();

constexpr DWORD QS_ALLINPUT = 0x04FF;
// Waits up to the milliseconds (INFINITE: without limit) for something to
// retrieve: WAIT_OBJECT_0 + count when there is, WAIT_TIMEOUT when the time
// ran out first. Only the message queue is waited on: a count other than 0
// fails (WAIT_FAILED, ERROR_INVALID_PARAMETER); every kind of input wakes.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);

namespace detail {

// Drops the posted messages of a window that is going away.
void RemovePostedMessages(HWND hwnd);
// Drops a quit request no loop has retrieved (its application is gone).
void DiscardQuitMessage();
// Queues a message for this process's window thread (any thread).
void QueueMessage(const MSG& msg);
// Queues a message to be retrieved before those already queued (a character
// made from the key just retrieved).
void QueueMessageFirst(const MSG& msg);
// Posts to every top-level window of this process (window thread).
void PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace detail
