// This process's top-level windows as the other processes of the machine see
// them (WindowRegistry.h), and the requests that reach windows of other
// processes (ProcessMessenger.h).
#pragma once

#include "platform/win/ProcessMessenger.h"
#include "platform/win/WindowRegistry.h"

// The process (pid) of a window of the machine; the thread id is the pid too,
// one window thread per process. 0 for no window.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

namespace detail {

// Registers (or updates) a top-level window; this process then listens for
// requests.
void PublishWindowState(HWND hwnd);
void WithdrawWindowState(HWND hwnd);

// Requests to a window of another process; false when it is none.
bool PostAcross(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RequestAcross(HWND hwnd, RemoteRequest request, WPARAM argument);
// Posts to every top-level window of every other process.
void BroadcastAcross(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace detail
